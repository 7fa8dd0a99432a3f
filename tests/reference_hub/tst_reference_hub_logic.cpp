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

namespace {

// The category symbols the application can draw (the store pills fall back to "app" otherwise).
const QStringList kCategorySymbols{QStringLiteral("hammer"),
                                   QStringLiteral("gamecontroller"),
                                   QStringLiteral("chart.line.uptrend.xyaxis"),
                                   QStringLiteral("heart"),
                                   QStringLiteral("music.note"),
                                   QStringLiteral("photo"),
                                   QStringLiteral("briefcase"),
                                   QStringLiteral("bubble.left.and.bubble.right"),
                                   QStringLiteral("wrench.and.screwdriver"),
                                   QStringLiteral("newspaper"),
                                   QStringLiteral("paintbrush")};

Request requestFor(const QByteArray& method, const QString& path)
{
    Request request;
    request.method = method;
    request.path = path;
    for (const QString& segment : path.split(u'/'))
        request.segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return request;
}

QString echo(const Request& r, const char* name)
{
    return QString::fromLatin1(name) + u':' + r.params.join(u',');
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
        QTest::newRow("numeric, not textual") << "1.10.0"
                                              << "1.9.0" << 1;
        QTest::newRow("major wins") << "2.0"
                                    << "1.99.99" << 1;
        QTest::newRow("missing parts are zero") << "1.2"
                                                << "1.2.0" << 0;
        QTest::newRow("release after pre-release") << "1.0.0"
                                                   << "1.0.0-beta" << 1;
        QTest::newRow("pre-releases by text") << "1.0.0-alpha"
                                              << "1.0.0-beta" << -1;
        QTest::newRow("surrounding space") << " 3.1 "
                                           << "3.1.0" << 0;
        QTest::newRow("not a version is oldest") << "abc"
                                                 << "0.0.1" << -1;
        QTest::newRow("empty is 0.0.0") << ""
                                        << "0.0.0" << 0;
        QTest::newRow("huge parts do not overflow") << "99999999999999999999999.1"
                                                    << "99999999999999999999999.0" << 1;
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
        QVERIFY(catalogue.apps().size() >= 24);
        QVERIFY(catalogue.appCategories().size() >= 6);
        for (const char* companion : {"Orvane", "Kettavox", "Dulvet", "Morrak", "Silvane", "Pimbrel"}) {
            const QString name = QString::fromLatin1(companion);
            QVERIFY2(catalogue.find(name.toLower()) && catalogue.find(name.toLower())->name == name,
                     qPrintable(name));
        }

        QSet<QString> slugs;
        int preinstalled = 0;
        const QRegularExpression slugShape(QStringLiteral("^[a-z0-9-]+$"));
        for (const CatalogueApp& app : catalogue.apps()) {
            QVERIFY2(slugShape.match(app.slug).hasMatch() && !slugs.contains(app.slug), qPrintable(app.slug));
            QVERIFY(app.slug != u"categories" && app.slug != u"updates"); // would shadow store endpoints
            slugs.insert(app.slug);
            for (qsizetype i = 1; i < app.versions.size(); ++i) // newest first
                QVERIFY2(Versions::isNewer(app.versions.at(i - 1).version, app.versions.at(i).version),
                         qPrintable(app.slug));
            if (app.preinstalled_version) {
                ++preinstalled;
                QVERIFY(Versions::isNewer(app.latest().version, *app.preinstalled_version));
            }
            const StoreAppDetail detail = catalogue.detail(app);
            QCOMPARE(detail.is_free, app.price_cents == 0);
            QVERIFY(detail.average_rating >= 0 && detail.average_rating <= 5);
            QVERIFY(!detail.description.isEmpty() && !detail.screenshots.isEmpty());
        }
        QVERIFY(preinstalled >= 2 && preinstalled <= 3);
        for (const StoreCategory& category : catalogue.categories()) {
            QVERIFY2(kCategorySymbols.contains(category.icon), qPrintable(category.icon));
            QVERIFY2(!catalogue.matching(category.slug, QString()).isEmpty(), qPrintable(category.slug));
        }
    }

    void routerPicksTheMostLiteralRoute()
    {
        Router router;
        router.add("GET", QStringLiteral("/api/store/apps/{slug}"), [](const Request& r) {
            return Response::json(echo(r, "detail"));
        });
        router.add("GET", QStringLiteral("/api/store/apps/categories"), [](const Request& r) {
            return Response::json(echo(r, "categories"));
        });
        router.add("POST", QStringLiteral("/api/store/apps/{slug}/install"), [](const Request& r) {
            return Response::json(echo(r, "install"));
        });
        router.add("PUT", QStringLiteral("/api/permissions/{app}"), [](const Request& r) {
            return Response::json(echo(r, "perms"));
        });

        QCOMPARE(router.dispatch(requestFor("GET", QStringLiteral("/api/store/apps/categories"))).body,
                 "\"categories:\"");
        QCOMPARE(router.dispatch(requestFor("GET", QStringLiteral("/api/store/apps/orvane/"))).body,
                 "\"detail:orvane\"");
        QCOMPARE(router.dispatch(requestFor("PUT", QStringLiteral("/api/permissions/Tide%20Pool"))).body,
                 "\"perms:Tide Pool\"");
        // An encoded slash stays inside its segment instead of reaching another endpoint.
        QCOMPARE(router.dispatch(requestFor("PUT", QStringLiteral("/api/permissions/a%2Fb"))).body,
                 "\"perms:a/b\"");

        const Response wrongMethod =
            router.dispatch(requestFor("DELETE", QStringLiteral("/api/store/apps/orvane")));
        QCOMPARE(wrongMethod.status, 405);
        QCOMPARE(wrongMethod.headers, (QList<std::pair<QByteArray, QByteArray>>{{"Allow", "GET"}}));
        QCOMPARE(router.dispatch(requestFor("GET", QStringLiteral("/api/store/apps/orvane/install"))).status,
                 405);
        QCOMPARE(
            router.dispatch(requestFor("GET", QStringLiteral("/api/store/apps/orvane/extra/more"))).status,
            404);
        QCOMPARE(router.dispatch(requestFor("PUT", QStringLiteral("/api/permissions/"))).status, 404);
    }

    void keyJudgement_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("problem"); // part of the reason, empty when the key looks right
        QTest::newRow("openai key") << "openai"
                                    << "sk-proj-0123456789abcdefghij"
                                    << "";
        QTest::newRow("openai without prefix") << "openai"
                                               << "0123456789abcdefghijklmnop"
                                               << "\"sk-\"";
        QTest::newRow("anthropic key for openai") << "openai"
                                                  << "sk-ant-0123456789abcdefghijklmnopqrstu"
                                                  << "Anthropic";
        QTest::newRow("anthropic key") << "anthropic"
                                       << "sk-ant-api03-0123456789abcdefghijklmn"
                                       << "";
        QTest::newRow("openai key for anthropic") << "anthropic"
                                                  << "sk-0123456789abcdefghijklmnopqrstuvwx"
                                                  << "\"sk-ant-\"";
        QTest::newRow("too short") << "openai"
                                   << "sk-123"
                                   << "too short";
        QTest::newRow("pasted with a space") << "openai"
                                             << "sk-0123456789 abcdefghijklm"
                                             << "spaces";
        QTest::newRow("quotes") << "openai"
                                << "\"sk-0123456789abcdefghijklm\""
                                << "characters";
        QTest::newRow("empty") << "openai"
                               << ""
                               << "No API key";
        QTest::newRow("unknown provider, long key") << "mistral"
                                                    << "0123456789abcdef"
                                                    << "";
        QTest::newRow("unknown provider, short key") << "mistral"
                                                     << "0123456789"
                                                     << "too short";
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
            QVERIFY2(found && found->contains(problem),
                     qPrintable(found.value_or(QStringLiteral("(accepted)"))));
    }

    void commandLine()
    {
        const Command serve = CommandLine::parse({QStringLiteral("hub"),
                                                  QStringLiteral("serve"),
                                                  QStringLiteral("--port=4000"),
                                                  QStringLiteral("--fail"),
                                                  QStringLiteral("/api/store=503"),
                                                  QStringLiteral("--delay-ms"),
                                                  QStringLiteral("250"),
                                                  QStringLiteral("--fail=/api/a=b=404")});
        QCOMPARE(serve.kind, Command::Kind::Serve);
        QCOMPARE(serve.options.port, 4000);
        QCOMPARE(serve.options.delayMs, 250);
        QCOMPARE(serve.options.failRules,
                 (QList<FailRule>{{QStringLiteral("/api/store"), 503}, {QStringLiteral("/api/a=b"), 404}}));
        // start hands its options on to the serve it spawns.
        const QStringList forwarded =
            QStringList{QStringLiteral("hub"), QStringLiteral("start")} + serve.options.toArguments();
        QCOMPARE(CommandLine::parse(forwarded).options, serve.options);
        QCOMPARE(CommandLine::parse({QStringLiteral("hub"), QStringLiteral("start")}).options.port, 3456);

        for (const QStringList& bad :
             {QStringList{QStringLiteral("hub"), QStringLiteral("serve"), QStringLiteral("--port")},
              QStringList{QStringLiteral("hub"),
                          QStringLiteral("serve"),
                          QStringLiteral("--port"),
                          QStringLiteral("0")},
              QStringList{QStringLiteral("hub"),
                          QStringLiteral("serve"),
                          QStringLiteral("--fail"),
                          QStringLiteral("/x=200")},
              QStringList{QStringLiteral("hub"),
                          QStringLiteral("serve"),
                          QStringLiteral("--fail"),
                          QStringLiteral("x=500")},
              QStringList{QStringLiteral("hub"), QStringLiteral("serve"), QStringLiteral("--verbose")},
              QStringList{QStringLiteral("hub"), QStringLiteral("restart")}}) {
            QVERIFY_THROWS_EXCEPTION(UsageError, CommandLine::parse(bad));
        }
    }

    void failedSaveKeepsTheState()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HubStore store(dir.filePath(QStringLiteral("not-a-folder/state.json")));
        QVERIFY_THROWS_EXCEPTION(StateSaveError,
                                 store.update([](HubData& d) { d.ai.defaultModel = QStringLiteral("x"); }));
        QVERIFY(!store.data().ai.defaultModel);

        HubStore good(dir.filePath(QStringLiteral("state.json")));
        good.update([](HubData& d) { d.ai.defaultModel = QStringLiteral("kept"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, good.update([](HubData& d) {
            d.ai.defaultModel = QStringLiteral("half-done");
            throw std::runtime_error("handler failed");
        }));
        QCOMPARE(good.data().ai.defaultModel, QStringLiteral("kept"));
        HubStore reread(dir.filePath(QStringLiteral("state.json")));
        QString warning;
        QCOMPARE(reread.load(&warning), HubStore::Loaded::FromFile);
        QCOMPARE(reread.data().ai.defaultModel, QStringLiteral("kept"));
    }

    void usageGrowsAndNests()
    {
        const QDateTime now =
            QDateTime::fromString(QStringLiteral("2025-06-10T15:30:00.000Z"), Qt::ISODateWithMs);
        const QList<InstalledApp> apps{
            InstalledApp{AppInfo{QStringLiteral("orvane"), QStringLiteral("Orvane"), {}, {}, {}, {}},
                         {},
                         QStringLiteral("2025-04-01T09:00:00.000Z"),
                         {}},
            InstalledApp{AppInfo{QStringLiteral("dulvet"), QStringLiteral("Dulvet"), {}, {}, {}, {}},
                         {},
                         QStringLiteral("2025-06-09T09:00:00.000Z"),
                         {}}};
        AIConfig config;
        config.defaultModel = QStringLiteral("gpt-4o");
        config.appOverrides = QMap<QString, QString>{{QStringLiteral("dulvet"), QStringLiteral("llama3.2")}};

        const UsageResponse usage = UsageReport::build(apps, config, now);
        QCOMPARE(UsageReport::build(apps, config, now), usage); // the same moment gives the same figures
        QVERIFY(usage.today->count <= usage.week->count && usage.week->count <= usage.month->count &&
                usage.month->count <= usage.all->count);
        QVERIFY(usage.today->count > 0);
        QCOMPARE(usage.perApp->value(QStringLiteral("dulvet")).cost_estimate,
                 0.0); // a local model costs nothing
        QVERIFY(usage.perApp->value(QStringLiteral("orvane")).cost_estimate > 0);
        QVERIFY(usage.perApp->value(QStringLiteral("orvane")).count >
                usage.perApp->value(QStringLiteral("dulvet")).count);
        QCOMPARE(usage.recentEntries->size(), UsageReport::recentEntryCount);

        const UsageResponse later = UsageReport::build(apps, config, now.addDays(3));
        QVERIFY(later.all->count > usage.all->count);
    }
};

QTEST_GUILESS_MAIN(TestReferenceHubLogic)
#include "tst_reference_hub_logic.moc"
