// The reference Hub's logic where it is easy to get wrong: version order, the seed catalogue,
// routing, key judgement, the command line, saving state and usage figures.

#include "Catalogue.h"
#include "CommandLine.h"
#include "HubStore.h"
#include "Providers.h"
#include "Router.h"
#include "UsageReport.h"
#include "Versions.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zandrel;
using namespace zandrel::hub;
using namespace Qt::StringLiterals;

namespace {

QStringList words(const QString& line)
{
    return line.split(u' ', Qt::SkipEmptyParts);
}

// The category symbols the application can draw (the store pills fall back to "app" otherwise).
const QStringList kCategorySymbols =
    words(u"hammer gamecontroller chart.line.uptrend.xyaxis heart music.note "
          "photo briefcase bubble.left.and.bubble.right "
          "wrench.and.screwdriver newspaper paintbrush"_s);

Request requestFor(const QByteArray& method, const QString& path)
{
    Request request;
    request.method = method;
    request.path = path;
    for (const QString& segment : path.split(u'/'))
        request.segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return request;
}

} // namespace

class TestReferenceHubLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        const auto row = [](const char* name, const char* a, const char* b, int expected) {
            QTest::newRow(name) << QString::fromLatin1(a) << QString::fromLatin1(b) << expected;
        };
        row("numeric, not textual", "1.10.0", "1.9.0", 1);
        row("major wins", "2.0", "1.99.99", 1);
        row("missing parts are zero", "1.2", "1.2.0", 0);
        row("release after pre-release", "1.0.0", "1.0.0-beta", 1);
        row("pre-releases by text", "1.0.0-alpha", "1.0.0-beta", -1);
        row("surrounding space", " 3.1 ", "3.1.0", 0);
        row("not a version is oldest", "abc", "0.0.1", -1);
        row("empty is 0.0.0", "", "0.0.0", 0);
        row("huge parts do not overflow", "99999999999999999999999.1", "99999999999999999999999.0", 1);
    }

    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(Versions::compare(a, b), expected);
        QCOMPARE(Versions::compare(b, a), -expected);
    }

    void builtInCatalogueIsComplete()
    {
        const Catalogue catalogue = Catalogue::builtIn();
        // How many apps and categories it serves is the end-to-end store test's.
        const QStringList companions = words(u"Orvane Kettavox Dulvet Morrak Silvane Pimbrel"_s);
        for (const QString& name : companions)
            QVERIFY2(catalogue.find(name.toLower()) && catalogue.find(name.toLower())->name == name,
                     qPrintable(name));

        QSet<QString> slugs;
        int preinstalled = 0;
        const QRegularExpression slugShape(u"^[a-z0-9-]+$"_s);
        for (const CatalogueApp& app : catalogue.apps()) {
            QVERIFY2(slugShape.match(app.slug).hasMatch() && !slugs.contains(app.slug), qPrintable(app.slug));
            QVERIFY(app.slug != u"categories" && app.slug != u"updates"); // would shadow store endpoints
            slugs.insert(app.slug);
            for (qsizetype i = 1; i < app.versions.size(); ++i) // newest first
                QVERIFY2(Versions::isNewer(app.versions.at(i - 1).version, app.versions.at(i).version),
                         qPrintable(app.slug));
            if (app.preinstalled_version) { // a companion app, at an older version
                ++preinstalled;
                QVERIFY(companions.contains(app.name));
                QVERIFY(Versions::isNewer(app.latest().version, *app.preinstalled_version));
            }
            const StoreAppDetail detail = catalogue.detail(app);
            QCOMPARE(detail.is_free, app.price_cents == 0);
            QVERIFY(detail.average_rating >= 0 && detail.average_rating <= 5);
            QVERIFY(!detail.description.isEmpty() && !detail.screenshots.isEmpty());
        }
        QVERIFY(preinstalled >= 2 && preinstalled <= 3);
        // Each category has apps: the end-to-end store test filters by every one of them.
        for (const StoreCategory& category : catalogue.categories())
            QVERIFY2(kCategorySymbols.contains(category.icon), qPrintable(category.icon));
    }

    void routerPicksTheMostLiteralRoute()
    {
        const auto echo = [](const char* name) {
            return [name](const Request& r) {
                return Response::json(QLatin1String(name) + u':' + r.params.join(u','));
            };
        };
        Router router;
        router.add("GET", u"/api/store/apps/{slug}"_s, echo("detail"));
        router.add("GET", u"/api/store/apps/categories"_s, echo("categories"));
        router.add("POST", u"/api/store/apps/{slug}/install"_s, echo("install"));
        router.add("PUT", u"/api/permissions/{app}"_s, echo("perms"));
        const auto dispatch = [&](const char* method, const QString& path) {
            return router.dispatch(requestFor(method, path));
        };

        QCOMPARE(dispatch("GET", u"/api/store/apps/categories"_s).body, "\"categories:\"");
        QCOMPARE(dispatch("GET", u"/api/store/apps/orvane/"_s).body, "\"detail:orvane\"");
        QCOMPARE(dispatch("PUT", u"/api/permissions/Tide%20Pool"_s).body, "\"perms:Tide Pool\"");
        // An encoded slash stays inside its segment instead of reaching another endpoint.
        QCOMPARE(dispatch("PUT", u"/api/permissions/a%2Fb"_s).body, "\"perms:a/b\"");

        const Response wrongMethod = dispatch("DELETE", u"/api/store/apps/orvane"_s);
        QCOMPARE(wrongMethod.status, 405);
        QCOMPARE(wrongMethod.headers, (QList<std::pair<QByteArray, QByteArray>>{{"Allow", "GET"}}));
        QCOMPARE(dispatch("GET", u"/api/store/apps/orvane/install"_s).status, 405);
        QCOMPARE(dispatch("GET", u"/api/store/apps/orvane/extra/more"_s).status, 404);
        QCOMPARE(dispatch("PUT", u"/api/permissions/"_s).status, 404);
    }

    void keyJudgement_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("problem"); // part of the reason, empty when the key looks right
        const auto row = [](const char* name, const char* provider, const char* key, const char* problem) {
            QTest::newRow(name) << QString::fromLatin1(provider) << QString::fromLatin1(key)
                                << QString::fromLatin1(problem);
        };
        row("openai key", "openai", "sk-proj-0123456789abcdefghij", "");
        row("openai without prefix", "openai", "0123456789abcdefghijklmnop", "\"sk-\"");
        row("anthropic key for openai", "openai", "sk-ant-0123456789abcdefghijklmnopqrstu", "Anthropic");
        row("anthropic key", "anthropic", "sk-ant-api03-0123456789abcdefghijklmn", "");
        row("openai key for anthropic", "anthropic", "sk-0123456789abcdefghijklmnopqrstuvwx", "\"sk-ant-\"");
        row("too short", "openai", "sk-123", "too short");
        row("pasted with a space", "openai", "sk-0123456789 abcdefghijklm", "spaces");
        row("quotes", "openai", "\"sk-0123456789abcdefghijklm\"", "characters");
        row("empty", "openai", "", "No API key");
        row("unknown provider, long key", "mistral", "0123456789abcdef", "");
        row("unknown provider, short key", "mistral", "0123456789", "too short");
    }

    void keyJudgement()
    {
        QFETCH(QString, provider);
        QFETCH(QString, key);
        QFETCH(QString, problem);
        const auto found = Providers::keyProblem(provider, key);
        if (problem.isEmpty())
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        else
            QVERIFY2(found && found->contains(problem), qPrintable(found.value_or(u"(accepted)"_s)));
    }

    void commandLine()
    {
        const Command serve = CommandLine::parse(
            words(u"hub serve --port=4000 --fail /api/store=503 --delay-ms 250 --fail=/api/a=b=404"_s));
        QCOMPARE(serve.kind, Command::Kind::Serve);
        QCOMPARE(serve.options.port, 4000);
        QCOMPARE(serve.options.delayMs, 250);
        QCOMPARE(serve.options.failRules, (QList<FailRule>{{u"/api/store"_s, 503}, {u"/api/a=b"_s, 404}}));
        // start hands its options on to the serve it spawns.
        QCOMPARE(CommandLine::parse(words(u"hub start"_s) + serve.options.toArguments()).options,
                 serve.options);
        QCOMPARE(CommandLine::parse(words(u"hub start"_s)).options.port, 3456);

        for (const char* bad : {"hub serve --port",
                                "hub serve --port 0",
                                "hub serve --fail /x=200",
                                "hub serve --fail x=500",
                                "hub serve --verbose",
                                "hub restart"})
            QVERIFY_THROWS_EXCEPTION(UsageError, CommandLine::parse(words(QLatin1String(bad))));
    }

    void failedSaveKeepsTheState()
    {
        QTemporaryDir dir;
        QVERIFY(QFile(dir.filePath(u"not-a-folder"_s)).open(QIODevice::WriteOnly));
        HubStore store(dir.filePath(u"not-a-folder/state.json"_s));
        QVERIFY_THROWS_EXCEPTION(StateSaveError,
                                 store.update([](HubData& d) { d.ai.defaultModel = u"x"_s; }));
        QVERIFY(!store.data().ai.defaultModel);

        HubStore good(dir.filePath(u"state.json"_s));
        good.update([](HubData& d) { d.ai.defaultModel = u"kept"_s; });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, good.update([](HubData& d) {
            d.ai.defaultModel = u"half-done"_s;
            throw std::runtime_error("handler failed");
        }));
        QCOMPARE(good.data().ai.defaultModel, u"kept"_s);
        HubStore reread(dir.filePath(u"state.json"_s));
        QString warning;
        QCOMPARE(reread.load(&warning), HubStore::Loaded::FromFile);
        QCOMPARE(reread.data().ai.defaultModel, u"kept"_s);
    }

    void usageGrowsAndNests()
    {
        const QDateTime now = QDateTime::fromString(u"2025-06-10T15:30:00.000Z"_s, Qt::ISODateWithMs);
        const auto app = [](const QString& id, const QString& name, const QString& installedAt) {
            return InstalledApp{AppInfo{id, name, {}, {}, {}, {}}, {}, installedAt, {}};
        };
        const QList<InstalledApp> apps{app(u"orvane"_s, u"Orvane"_s, u"2025-04-01T09:00:00.000Z"_s),
                                       app(u"dulvet"_s, u"Dulvet"_s, u"2025-06-09T09:00:00.000Z"_s)};
        AIConfig config;
        config.defaultModel = u"gpt-4o"_s;
        config.appOverrides = QMap<QString, QString>{{u"dulvet"_s, u"llama3.2"_s}};

        const UsageResponse usage = UsageReport::build(apps, config, now);
        QCOMPARE(UsageReport::build(apps, config, now), usage); // the same moment gives the same figures
        QVERIFY(usage.today->count <= usage.week->count && usage.week->count <= usage.month->count &&
                usage.month->count <= usage.all->count);
        QVERIFY(usage.today->count > 0);
        const auto orvane = usage.perApp->value(u"orvane"_s);
        const auto dulvet = usage.perApp->value(u"dulvet"_s);
        QCOMPARE(dulvet.cost_estimate, 0.0); // a local model costs nothing
        QVERIFY(orvane.cost_estimate > 0 && orvane.count > dulvet.count);
        QCOMPARE(usage.recentEntries->size(), UsageReport::recentEntryCount);
        QVERIFY(UsageReport::build(apps, config, now.addDays(3)).all->count > usage.all->count);
    }
};

QTEST_GUILESS_MAIN(TestReferenceHubLogic)
#include "tst_reference_hub_logic.moc"
