// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "LocalHttpServer.h"
#include "TlsFixtures.h"

#include "Platform/Endpoints.h"
#include "Platform/UserDefaults.h"
#include "Promotion/ADDataManager.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

using namespace Linkpace;

namespace {

// Passed to the manager as its last constructor argument; the stall and trickle rows of badReplies
// expect the manager to give up within the five seconds that the QTRY_ macros wait by default.
constexpr int kDeadlineMs = 1000;
// World writes the server base under this key before it builds Endpoints from the same defaults,
// so the manager asks that address; leaving it unset gives the "no address" behaviour.
const QString kBaseKey = QStringLiteral("Endpoints/adServerBaseUrl");
// The rotation interval in seconds: read when setAutoChange(true) creates the timer, and written
// back from a reply's "interval" (see replyDrivesTheTimer).
const QString kAutoChangeInterval = QStringLiteral("autoChangeInterval");
// badReplies matches the manager's console lines by these beginnings: a failed load prints
// kFailed, then kLocal.
const QString kFailed = QStringLiteral("[ADDataManager] Failed to load Ads from server: ");
const QString kLocal = QStringLiteral("[ADDataManager] Using local test data");
// Printed before the raw reply body; goodReply parses the rest of this line and compares it with
// what the server sent.
const QString kResponse = QStringLiteral("[ADDataManager] Server response: ");
// decode must report these texts exactly, typographic apostrophe included: kMissing for an absent
// or null required value, kWrongFormat for a value of the wrong kind.
const QString kMissing = QStringLiteral("The data couldn’t be read because it is missing.");
const QString kWrongFormat =
    QStringLiteral("The data couldn’t be read because it isn’t in the correct format.");

QJsonObject entry(const QString &id)
{
    return {{"id", id},
            {"title", "Title " + id},
            {"subtitle", "Subtitle " + id},
            {"icon", "icon" + id},
            {"url", "https://127.0.0.1/" + id}};
}

// Compact output keeps bodies small; goodReply compares parsed documents, so whitespace does not
// matter.
QByteArray document(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Puts the entries under "list" beside the keys in extra, so listOf({"A"}, {{"interval", 45}})
// gives {"interval":45,"list":[{…"id":"A"…}]}; extra is taken by value, so the caller's object is
// left unchanged, and a "list" key in extra is replaced.
QByteArray listOf(const QStringList &ids, QJsonObject extra = {})
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(entry(id));
    extra.insert("list", list);
    return document(extra);
}

// Keeps the order of the ads, so comparisons also check the order of the entries.
QStringList idsOf(const QList<AdContent> &ads)
{
    QStringList ids;
    for (const AdContent &ad : ads)
        ids.append(ad.id);
    return ids;
}

// A manager over settings of its own, asking `base` for its list, and what it told.
struct World
{
    // Each World gets its own settings file in a fresh directory. The members are constructed in
    // declaration order, so dir exists before defaults uses its path, and the manager is destroyed
    // before the defaults it was given.
    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath("Linkpace.ini")};
    std::unique_ptr<ADDataManager> manager;
    std::unique_ptr<QSignalSpy> changes;
    std::unique_ptr<QSignalSpy> loads;

    // With base left empty, the key stays unset, so the test runs with no server address; the
    // default language "en-US" maps to the code "en".
    explicit World(const std::optional<QString> &base,
                   const QStringList &languages = {QStringLiteral("en-US")})
    {
        if (base)
            defaults.set(kBaseKey, *base);
        // Endpoints is built only after the key is written, so it sees the base.
        manager =
            std::make_unique<ADDataManager>(defaults, Endpoints(defaults), languages, kDeadlineMs);
        // The spies attach after construction, so anything the manager emits while it is being
        // constructed is not recorded.
        changes = std::make_unique<QSignalSpy>(manager.get(), &ADDataManager::didChangeAD);
        loads = std::make_unique<QSignalSpy>(manager.get(), &ADDataManager::didLoadAdServerData);
    }

    // The ids of the entries it gave to show.
    QStringList shown() const
    {
        // Takes the first argument of each didChangeAD emission, in order, so both the count and
        // the sequence of shown entries can be checked.
        QStringList ids;
        for (const QList<QVariant> &arguments : *changes)
            ids.append(arguments.at(0).value<AdContent>().id);
        return ids;
    }

    // Collects each list passed to didLoadAdServerData; it stays empty when no reply was decoded.
    QList<AdServerData> loaded() const
    {
        QList<AdServerData> lists;
        for (const QList<QVariant> &arguments : *loads)
            lists.append(arguments.at(0).value<AdServerData>());
        return lists;
    }
};

using Answer = LocalHttpServer::Response;

} // namespace

// One TLS server serves all tests. init restarts it before each test, and its handler returns
// m_answer, so each test sets m_answer before it builds a World.
class tst_ADDataManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;
    // The reply given to every request; init resets it to a default Answer so no reply carries
    // over between tests.
    Answer m_answer;

    // The manager adds "/admac-<code>.json" to this, so the request target becomes, for example,
    // "/wifi/admac-en.json".
    QString base() const { return m_server->baseUrl() + "/wifi"; }

private Q_SLOTS:
    // A null server fails the whole run here. The handler reads m_answer each time a request
    // arrives, not when it is installed, so later assignments take effect.
    void initTestCase()
    {
        m_server = TlsFixtures::trustedServer();
        QVERIFY(m_server);
        m_server->setHandler([this](const LocalHttpServer::Request &) { return m_answer; });
    }

    void init()
    {
        // Listening again before each test also brings the server back after the "closed" row of
        // badReplies has closed it.
        m_server->close();
        QVERIFY(m_server->listen(QHostAddress::LocalHost));
        m_answer = Answer();
    }

    // Absent or null required values give kMissing, and present values of the wrong kind give
    // kWrongFormat; an empty error column means decode succeeds.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error"); // empty: decodes

        const QByteArray two = listOf({"1", "2"});
        QTest::newRow("full") << listOf({"1", "2"},
                                        {{"version", "3"},
                                         {"interval", 30},
                                         {"banner_ad_on_off", false},
                                         {"wifi_banner_ad_on_off", true},
                                         {"more", "ignored"}})
                              << QString();
        QTest::newRow("only a list") << two << QString();
        QTest::newRow("empty list") << listOf({}) << QString();
        // Null optional keys decode as if absent, while a null list or a null title is reported as
        // missing (the rows "null list" and "entry with null title").
        QTest::newRow("nulls are absent") << listOf({"1"},
                                                    {{"version", QJsonValue()},
                                                     {"interval", QJsonValue()},
                                                     {"banner_ad_on_off", QJsonValue()},
                                                     {"wifi_banner_ad_on_off", QJsonValue()}})
                                          << QString();
        // 30.0 is taken as a whole-number interval, while 1.5 and 1e300 (which does not fit in 64
        // bits) are rejected.
        QTest::newRow("interval written 30.0")
            << QByteArray(R"({"interval":30.0,"list":[]})") << QString();
        QTest::newRow("no list") << QByteArray(R"({"interval":30})") << kMissing;
        QTest::newRow("null list") << QByteArray(R"({"list":null})") << kMissing;
        QTest::newRow("list of texts") << QByteArray(R"({"list":["a"]})") << kWrongFormat;
        QTest::newRow("list an object") << QByteArray(R"({"list":{}})") << kWrongFormat;
        QJsonObject noUrl = entry("1");
        noUrl.remove("url");
        // One bad entry rejects the whole document, even after a valid one.
        QTest::newRow("entry without url")
            << document({{"list", QJsonArray {entry("0"), noUrl}}}) << kMissing;
        QJsonObject nullTitle = entry("1");
        nullTitle.insert("title", QJsonValue());
        QTest::newRow("entry with null title")
            << document({{"list", QJsonArray {nullTitle}}}) << kMissing;
        QJsonObject numberTitle = entry("1");
        numberTitle.insert("title", 5);
        QTest::newRow("number for a text")
            << document({{"list", QJsonArray {numberTitle}}}) << kWrongFormat;
        QTest::newRow("interval 1.5") << listOf({"1"}, {{"interval", 1.5}}) << kWrongFormat;
        QTest::newRow("interval as text") << listOf({"1"}, {{"interval", "30"}}) << kWrongFormat;
        QTest::newRow("interval beyond 64 bits")
            << QByteArray(R"({"interval":1e300,"list":[]})") << kWrongFormat;
        QTest::newRow("switch as text")
            << listOf({"1"}, {{"wifi_banner_ad_on_off", "false"}}) << kWrongFormat;
        QTest::newRow("version a number") << listOf({"1"}, {{"version", 3}}) << kWrongFormat;
        QTest::newRow("an array") << QByteArray("[]") << kWrongFormat;
        QTest::newRow("a number") << QByteArray("5") << kWrongFormat;
    }

    // said must be left empty when decode succeeds. The round trip through toJson and fromJson
    // must give back equal data, so every decoded field is written again; unknown keys such as
    // "more" are not kept.
    void decode()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QString said;
        const auto data = AdServerData::decode(json, &said);
        QCOMPARE(data.has_value(), error.isEmpty());
        QCOMPARE(said, error);
        if (data) // the same keys back
            QCOMPARE(AdServerData::fromJson(data->toJson()), data);
    }

    // Absent optional keys come back as nullopt, while an explicit false stays false rather than
    // becoming nullopt.
    void decodedFields()
    {
        const auto data = AdServerData::decode(
            listOf({"1", "2"}, {{"interval", 30}, {"wifi_banner_ad_on_off", false}}));
        QVERIFY(data);
        QCOMPARE(data->interval, 30);
        QCOMPARE(data->wifi_banner_ad_on_off, false);
        QCOMPARE(data->banner_ad_on_off, std::nullopt);
        QCOMPARE(data->version, std::nullopt);
        QCOMPARE(idsOf(data->list), QStringList({"1", "2"}));
        QCOMPARE(data->list[1],
                 AdContent({"2", "Title 2", "Subtitle 2", "icon2", "https://127.0.0.1/2"}));
    }

    // The turns begin at the list's second entry because the first call already used position 0 on
    // the built-in list: A, B, C gives B, C, A, B, C; with the appid "B" left out the list is A,
    // C, which gives C, A, C, A, C.
    void turnsTakeTheNextEntry_data()
    {
        QTest::addColumn<std::optional<QString>>("appid");
        QTest::addColumn<QStringList>("turns");
        QTest::newRow("all") << std::optional<QString>() << QStringList {"B", "C", "A", "B", "C"};
        QTest::newRow("without the appid")
            << std::optional<QString>("B") << QStringList {"C", "A", "C", "A", "C"};
    }

    // The callback must never get an error. A call that yields no ad is recorded as "none", so an
    // unexpectedly empty turn shows up in the comparison.
    void turnsTakeTheNextEntry()
    {
        QFETCH(std::optional<QString>, appid);
        QFETCH(QStringList, turns);
        m_answer = LocalHttpServer::answer(listOf({"A", "B", "C"}));
        World world(base());
        world.manager->setAppid(appid);
        QStringList taken;
        auto take = [&](const std::optional<AdContent> &ad, const std::optional<QString> &error) {
            QCOMPARE(error, std::nullopt);
            taken.append(ad ? ad->id : QStringLiteral("none"));
        };
        // Before the list: the first built-in entry, and the request.
        world.manager->loadNextAD(take);
        // The first call answers at once from the built-in list while the request is still on its
        // way.
        QCOMPARE(taken, QStringList {world.manager->builtInAds().first().id});
        QTRY_VERIFY(world.manager->ads());
        taken.clear();
        for (int turn = 0; turn < turns.size(); ++turn)
            world.manager->loadNextAD(take);
        QCOMPARE(taken, turns);
        // Six calls were made but only one request reached the server: once a list is held,
        // loadNextAD does not ask again.
        QCOMPARE(m_server->requests().size(), 1);
    }

    // Removing the appid "A" from a list that holds only "A" leaves an empty list. Neither
    // loadNextAD without a callback nor the two ticks may emit didChangeAD, and nothing is
    // requested again.
    void anEmptyListYieldsNothing()
    {
        m_answer = LocalHttpServer::answer(listOf({"A"}));
        World world(base());
        world.manager->setAppid("A");
        world.manager->loadNextAD();
        QTRY_VERIFY(world.manager->ads());
        QVERIFY(world.manager->ads()->isEmpty());
        world.manager->timerCallback();
        world.manager->timerCallback();
        QVERIFY(world.shown().isEmpty());
        QCOMPARE(m_server->requests().size(), 1);
    }

    // The built-in entries must have 10-character ids, https URLs and an icon under the resource
    // prefix ":/promotion/". setAppid removes only the matching entry and keeps the order of the
    // rest.
    void builtInListLeavesOutTheAppid()
    {
        World world(std::nullopt);
        const QList<AdContent> all = world.manager->builtInAds();
        QCOMPARE(all.size(), 7);
        for (const AdContent &ad : all) {
            QCOMPARE(ad.id.size(), 10);
            QCOMPARE(QUrl(ad.url).scheme(), "https");
            // The failure message names the icon that could not be loaded.
            QVERIFY2(!QImage(":/promotion/" + ad.icon + ".png").isNull(), qPrintable(ad.icon));
        }
        world.manager->setAppid(all[2].id);
        QList<AdContent> expected = all;
        expected.removeAt(2);
        QCOMPARE(world.manager->builtInAds(), expected);
    }

    // Only the first language counts, compared without regard to case. Chinese maps by script
    // (Hans to zh-CN, Hant to zh-TW), and without a script by region (CN to zh-CN, TW and HK to
    // zh-TW); anything else, including an empty list, gives "en".
    void languageCode_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("code");
        QTest::newRow("zh-Hans-CN") << QStringList {"zh-Hans-CN", "en"} << "zh-CN";
        QTest::newRow("zh-Hant-TW") << QStringList {"zh-Hant-TW"} << "zh-TW";
        QTest::newRow("zh-Hant-HK") << QStringList {"zh-Hant-HK"} << "zh-TW";
        QTest::newRow("upper case") << QStringList {"ZH-HANS"} << "zh-CN";
        // Without a script: the one the language most likely has there.
        QTest::newRow("zh-CN") << QStringList {"zh-CN"} << "zh-CN";
        QTest::newRow("zh-TW") << QStringList {"zh-TW"} << "zh-TW";
        QTest::newRow("zh-HK") << QStringList {"zh-HK"} << "zh-TW";
        QTest::newRow("zh") << QStringList {"zh"} << "zh-CN";
        QTest::newRow("only the first counts") << QStringList {"fr-FR", "zh-Hans-CN"} << "en";
        QTest::newRow("en-US") << QStringList {"en-US"} << "en";
        QTest::newRow("C") << QStringList {"C"} << "en";
        QTest::newRow("nonsense") << QStringList {"??"} << "en";
        QTest::newRow("none") << QStringList() << "en";
    }

    // Checks the code three ways: through the static function, through adListURL, and through the
    // target of the real request that requestAds sends. QTRY_COMPARE waits because the request is
    // sent asynchronously.
    void languageCode()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, code);
        QCOMPARE(ADDataManager::languageCode(languages), code);

        m_answer = LocalHttpServer::answer(listOf({"A"}));
        World world(base(), languages);
        QCOMPARE(world.manager->adListURL("https://x/wifi"),
                 "https://x/wifi/admac-" + code + ".json");
        world.manager->requestAds();
        QTRY_COMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().target, "/wifi/admac-" + code.toLatin1() + ".json");
    }

    // The user's languages as the system names them, from the environment.
    void systemLanguage_data()
    {
        // The encoding suffix of LANG must not change the result, and non-Chinese locales such as
        // C and de_DE give "en".
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("code");
        QTest::newRow("zh_CN") << "zh_CN"
                               << "zh-CN";
        QTest::newRow("zh_CN.UTF-8") << "zh_CN.UTF-8"
                                     << "zh-CN";
        QTest::newRow("zh_TW") << "zh_TW"
                               << "zh-TW";
        QTest::newRow("C") << "C"
                           << "en";
        QTest::newRow("de_DE") << "de_DE.UTF-8"
                               << "en";
    }

    // The system locale is read from the environment of the process, so the test starts this same
    // executable as a child; with LINKPACE_PRINT_LANGUAGE_CODE set, main prints the code and
    // exits. LC_ALL, LC_MESSAGES and LANGUAGE are removed because they would otherwise win over
    // LANG.
    void systemLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, code);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(name);
        environment.insert("LANG", lang);
        environment.insert("LINKPACE_PRINT_LANGUAGE_CODE", "1");
        probe.setProcessEnvironment(environment);
        probe.start(QCoreApplication::applicationFilePath(), QStringList());
        // waitForFinished returns false if the child has not finished within its default timeout,
        // which fails the row.
        QVERIFY(probe.waitForFinished());
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), code);
    }

    // The interval is in seconds, and only values from 1 s to 24 h inclusive are used; for
    // example, 1.5 gives 1500 ms and 86400 gives 86400000 ms. Zero, absent, negative, NaN,
    // infinite and larger values all fall back to 20000 ms.
    void rotationPeriod_data()
    {
        QTest::addColumn<std::optional<double>>("interval"); // the setting, in seconds
        QTest::addColumn<int>("periodMs");
        QTest::newRow("absent") << std::optional<double>() << 20000;
        QTest::newRow("0") << std::optional(0.0) << 20000;
        QTest::newRow("45") << std::optional(45.0) << 45000;
        QTest::newRow("1") << std::optional(1.0) << 1000;
        QTest::newRow("1.5") << std::optional(1.5) << 1500;
        QTest::newRow("24 h") << std::optional(86400.0) << 86400000;
        QTest::newRow("over 24 h") << std::optional(86401.0) << 20000;
        QTest::newRow("huge") << std::optional(1e300) << 20000;
        QTest::newRow("under 1 s") << std::optional(0.5) << 20000;
        QTest::newRow("negative") << std::optional(-5.0) << 20000;
        QTest::newRow("NaN") << std::optional(std::nan("")) << 20000;
        QTest::newRow("infinite") << std::optional(HUGE_VAL) << 20000;
    }

    // The setting is written before setAutoChange(true), because the timer's period is read when
    // the timer is created.
    void rotationPeriod()
    {
        QFETCH(std::optional<double>, interval);
        QFETCH(int, periodMs);
        World world(std::nullopt);
        if (interval)
            world.defaults.set(kAutoChangeInterval, *interval);
        world.manager->setAutoChange(true);
        QVERIFY(world.manager->timer());
        QCOMPARE(world.manager->timer()->interval(), periodMs);
        QVERIFY(world.manager->timer()->isActive());
    }

    // Walks through three timer states: none (timer() is null), running, and held (the timer
    // exists but is stopped). Only the move from none to running shows an entry at once.
    void timerStates()
    {
        World world(std::nullopt);
        ADDataManager &manager = *world.manager;
        const auto shown = [&world] { return world.shown(); };
        const QString first = manager.builtInAds().first().id;
        auto running = [&] { return manager.timer() && manager.timer()->isActive(); };
        auto held = [&] { return manager.timer() && !manager.timer()->isActive(); };
        QCOMPARE(manager.timer(), nullptr);

        manager.setAutoChange(true); // from none: running, one entry at once
        QVERIFY(running());
        QCOMPARE(shown(), QStringList {first});
        manager.setAutoChange(false);
        QVERIFY(held());
        manager.setAutoChange(true); // from held: running, nothing at once
        QVERIFY(running());
        QCOMPARE(shown().size(), 1);
        manager.invalidateTimer(); // as the banner's close button does
        QVERIFY(held());
        // Switching off destroys the timer, and switching back on does not create it again; only
        // setAutoChange(true) does.
        manager.setOnOff(false);
        QCOMPARE(manager.timer(), nullptr);
        manager.setOnOff(true); // changes nothing
        QCOMPARE(manager.timer(), nullptr);
        manager.setAutoChange(true); // from none again
        QVERIFY(running());
        QCOMPARE(shown().size(), 2);

        // Ticks go on: the built-in list (no server) rotates from its second entry.
        QTRY_VERIFY(manager.ads());
        // With no server, ads() becomes the built-in list. Since two entries have already been
        // shown from position 0, the ticks show entries 1 and 2.
        manager.timerCallback();
        manager.timerCallback();
        QCOMPARE(shown().mid(2),
                 QStringList({manager.builtInAds()[1].id, manager.builtInAds()[2].id}));
    }

    // The reply's interval is stored even when it is unusable: -7 is kept as the setting while the
    // timer falls back to 20000 ms. A reply without an interval leaves the setting at 0. Switching
    // off removes the timer.
    void replyDrivesTheTimer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("setting"); // "autoChangeInterval" afterwards
        QTest::addColumn<int>("periodMs"); // 0: no timer afterwards
        QTest::newRow("interval") << listOf({"A"}, {{"interval", 45}}) << 45.0 << 45000;
        QTest::newRow("no interval") << listOf({"A"}) << 0.0 << 20000;
        QTest::newRow("negative interval") << listOf({"A"}, {{"interval", -7}}) << -7.0 << 20000;
        QTest::newRow("switched off")
            << listOf({"A"}, {{"interval", 45}, {"wifi_banner_ad_on_off", false}}) << 45.0 << 0;
    }

    // The reply restarts the timer with its own interval but shows nothing more, so shown() still
    // holds only the entry from setAutoChange.
    void replyDrivesTheTimer()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, setting);
        QFETCH(int, periodMs);
        m_answer = LocalHttpServer::answer(json);
        World world(base());
        world.manager->setAutoChange(true);
        QTRY_VERIFY(world.manager->ads());
        QCOMPARE(world.loaded().size(), 1);
        QCOMPARE(world.loaded().first(), AdServerData::decode(json));
        QCOMPARE(world.shown().size(), 1); // the restart shows nothing at once
        QCOMPARE(world.defaults.doubleForKey(kAutoChangeInterval), setting);
        if (periodMs == 0) {
            QCOMPARE(world.manager->timer(), nullptr);
            QCOMPARE(world.manager->onOff(), false);
        } else {
            QVERIFY(world.manager->timer() && world.manager->timer()->isActive());
            QCOMPARE(world.manager->timer()->interval(), periodMs);
        }
        // The next run starts with the stored interval.
        World nextRun(std::nullopt);
        // A second World with no server starts from the stored interval. In the "switched off" row
        // the stored 45 still gives 45000 ms, while -7 and 0 give the 20000 ms fallback.
        nextRun.defaults.set(kAutoChangeInterval, world.defaults.doubleForKey(kAutoChangeInterval));
        nextRun.manager->setAutoChange(true);
        QCOMPARE(nextRun.manager->timer()->interval(), periodMs ? periodMs : 45000);
    }

    // The appid "A" is removed from the list, leaving only "B". The manager prints exactly one
    // line, the server response, whose body parses to the same document that was sent. The request
    // uses GET.
    void goodReply()
    {
        const QByteArray json = listOf({"A", "B"}, {{"interval", 30}});
        m_answer = LocalHttpServer::answer(json);
        World world(base());
        world.manager->setAppid("A");
        ConsoleCapture console;
        world.manager->setAutoChange(true);
        QTRY_VERIFY(world.manager->ads());
        QCOMPARE(idsOf(*world.manager->ads()), QStringList {"B"});
        const QStringList lines = console.linesStartingWith("[ADDataManager]");
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(kResponse));
        QCOMPARE(QJsonDocument::fromJson(lines.first().mid(kResponse.size()).toUtf8()),
                 QJsonDocument::fromJson(json));
        QCOMPARE(m_server->requests().first().method, "GET");
    }

    // Entries from the server are kept exactly as they came; the views show them safely.
    void hostileEntriesAreKeptLiterally()
    {
        // Markup, a right-to-left override, control and escape characters, a 10000-character
        // subtitle, a path-like icon and a file URL must all come back unchanged.
        const AdContent hostile {"<b>1</b>", "<img src=x>\u202Eevil\u0007\u001b[31m",
                                 QString(10000, u'x'), "../../etc/passwd", "file:///etc/passwd"};
        m_answer = LocalHttpServer::answer(
            document({{"list", QJsonArray {hostile.toJson(), entry("2")}}}));
        World world(base());
        // Captured only so the reply's long console line stays out of the test log; the capture is
        // destroyed before the comparison so a failure message is still printed.
        std::optional<ConsoleCapture> console(std::in_place); // the reply's long line
        world.manager->loadNextAD();
        QTRY_VERIFY(world.manager->ads());
        console.reset();
        QCOMPARE(world.manager->ads()->first(), hostile);
    }

    void badReplies_data()
    {
        // "trusted", "untrusted", "wrong-name", "plain" (no TLS), "closed" (refuses)
        QTest::addColumn<QString>("peer");
        // "%1" is replaced by the chosen peer's base URL; rows without it use the text as the base
        // as it stands.
        QTest::addColumn<QString>("baseTemplate"); // %1: the peer's base URL
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("lines"); // the beginnings of the manager's lines
        // -1 marks the reset row, where the HTTP stack may repeat the request, so only at least
        // one request is required.
        QTest::addColumn<int>("requests"); // seen by the peer; -1: retried by the HTTP stack

        // Every transport or HTTP failure prints the failure line, then the line saying local data
        // is used.
        const QStringList failed {kFailed, kLocal};
        const QByteArray good = listOf({"A"});
        auto answer = [](const QByteArray &body, int status = 200) {
            return LocalHttpServer::answer(body, status);
        };
        // Stall, Reset and Trickle are ways of answering that never deliver a complete reply in
        // time.
        Answer stall;
        stall.kind = Answer::Kind::Stall;
        Answer reset;
        reset.kind = Answer::Kind::Reset;
        Answer trickle = answer(good + QByteArray(4096, ' '));
        trickle.kind = Answer::Kind::Trickle;
        trickle.trickleIntervalMs = 50; // well within the idle limit, never done in time
        // Redirects to plain http and to a file URL must both be refused, so the request counts as
        // failed after the server's single answer.
        Answer toHttp = answer("", 302);
        toHttp.headers.append(
            std::pair<QByteArray, QByteArray>("Location", "http://127.0.0.1:1/wifi/admac-en.json"));
        Answer toFile = answer("", 302);
        toFile.headers.append(std::pair<QByteArray, QByteArray>("Location", "file:///etc/passwd"));

        // In these rows the handler is never reached: either no request is made, or the connection
        // or the TLS handshake fails before a request is read, so 0 requests are expected.
        QTest::newRow("no address") << "trusted"
                                    << "" << answer(good) << failed << 0;
        QTest::newRow("plain http") << "plain"
                                    << "%1/wifi" << answer(good) << failed << 0;
        QTest::newRow("file") << "trusted"
                              << "file:///tmp/wifi" << answer(good) << failed << 0;
        QTest::newRow("not a URL") << "trusted"
                                   << "https://" << answer(good) << failed << 0;
        QTest::newRow("refused") << "closed"
                                 << "%1/wifi" << Answer() << failed << 0;
        QTest::newRow("untrusted certificate") << "untrusted"
                                               << "%1/wifi" << answer(good) << failed << 0;
        QTest::newRow("certificate of another name") << "wrong-name"
                                                     << "%1/wifi" << answer(good) << failed << 0;
        QTest::newRow("stall") << "trusted"
                               << "%1/wifi" << stall << failed << 1;
        QTest::newRow("trickle") << "trusted"
                                 << "%1/wifi" << trickle << failed << 1;
        QTest::newRow("reset") << "trusted"
                               << "%1/wifi" << reset << failed << -1;
        // A valid list under an error status must still be refused.
        QTest::newRow("404 with a list") << "trusted"
                                         << "%1/wifi" << answer(good, 404) << failed << 1;
        QTest::newRow("500 with a list") << "trusted"
                                         << "%1/wifi" << answer(good, 500) << failed << 1;
        // A valid list padded with 300 × 1024 characters must still be refused.
        QTest::newRow("oversize") << "trusted"
                                  << "%1/wifi"
                                  << answer(listOf({"A"}, {{"pad", QString(300 * 1024, u'x')}}))
                                  << failed << 1;
        QTest::newRow("redirect to http") << "trusted"
                                          << "%1/wifi" << toHttp << failed << 1;
        QTest::newRow("redirect to file") << "trusted"
                                          << "%1/wifi" << toFile << failed << 1;
        QTest::newRow("not JSON") << "trusted"
                                  << "%1/wifi" << answer("<html>hi</html>") << failed << 1;
        QTest::newRow("empty") << "trusted"
                               << "%1/wifi" << answer("") << failed << 1;
        // When a 200 reply does not decode, the manager prints the response, then the decode
        // error, with no "Using local test data" line, yet it still falls back to the built-in
        // list.
        const QStringList undecodable {kResponse, "The data couldn’t be read"};
        QTest::newRow("no list") << "trusted"
                                 << "%1/wifi" << answer(R"({"interval":30})") << undecodable << 1;
        QTest::newRow("number for a text")
            << "trusted"
            << "%1/wifi"
            << answer(R"({"list":[{"id":1,"title":"t","subtitle":"s","icon":"i","url":"u"}]})")
            << undecodable << 1;
        QTest::newRow("interval 1.5")
            << "trusted"
            << "%1/wifi" << answer(listOf({"A"}, {{"interval", 1.5}})) << undecodable << 1;
        QTest::newRow("a bare number") << "trusted"
                                       << "%1/wifi" << answer("5") << undecodable << 1;
    }

    // Picks the peer, points a fresh World at it, and checks that every bad reply ends with the
    // built-in list, no didLoadAdServerData emission, the expected console lines and a timer that
    // keeps rotating without asking the server again.
    void badReplies()
    {
        QFETCH(QString, peer);
        QFETCH(QString, baseTemplate);
        QFETCH(Answer, answer);
        QFETCH(QStringList, lines);
        QFETCH(int, requests);

        std::unique_ptr<LocalHttpServer> other;
        LocalHttpServer *server = m_server.get();
        // These peers need a server of their own: a different certificate from the fixtures, or no
        // TLS at all for "plain".
        if (peer == "untrusted" || peer == "wrong-name" || peer == "plain") {
            other = std::make_unique<LocalHttpServer>(
                nullptr, peer == "plain" ? std::nullopt : std::optional(TlsFixtures::server(peer)));
            QVERIFY(other->listen(QHostAddress::LocalHost));
            server = other.get();
        }
        // The address is read before m_server is closed in the "closed" row, so the URL points at
        // a port that now refuses connections.
        QString address = server->baseUrl();
        if (peer == "closed")
            m_server->close();
        server->setHandler([answer](const LocalHttpServer::Request &) { return answer; });

        // Exclude the first built-in entry as the app's own id, so the check below also shows that
        // the fallback list is filtered.
        World world(baseTemplate.contains("%1") ? baseTemplate.arg(address) : baseTemplate);
        const QString own = world.manager->builtInAds().first().id;
        world.manager->setAppid(own);
        ConsoleCapture console;
        world.manager->setAutoChange(true);
        // Not answered at once, also without a request.
        QCOMPARE(world.manager->ads(), std::nullopt);
        QTRY_VERIFY(world.manager->ads());

        // The fallback equals builtInAds(), which already leaves out the appid.
        QCOMPARE(*world.manager->ads(), world.manager->builtInAds());
        QVERIFY(!idsOf(*world.manager->ads()).contains(own));
        QVERIFY(world.loaded().isEmpty());
        const QStringList said = console.lines();
        QCOMPARE(said.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(said[i].startsWith(lines[i]), qPrintable(said[i]));
        // Requests are counted before the ticks so the final comparison can show that the ticks
        // sent none.
        const qsizetype asked = server->requests().size();
        if (requests >= 0)
            QCOMPARE(asked, requests);
        else
            QVERIFY(asked >= 1);
        // The timer keeps its period; later ticks rotate and ask nothing more.
        QCOMPARE(world.manager->timer()->interval(), ADDataManager::kDefaultRotationPeriodMs);
        // One entry is shown at once and one per tick, giving 4 in total.
        for (int tick = 0; tick < 3; ++tick)
            world.manager->timerCallback();
        QCOMPARE(world.shown().size(), 4);
        QCOMPARE(server->requests().size(), asked);
    }
};

// With LINKPACE_PRINT_LANGUAGE_CODE set, prints the list's language code for the environment's
// languages instead of testing.
int main(int argc, char *argv[])
{
    // Print mode serves systemLanguage: it prints the code for the languages of the system locale,
    // which comes from the environment the parent set, and exits before any test runs.
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet("LINKPACE_PRINT_LANGUAGE_CODE")) {
        std::printf("%s\n",
                    qPrintable(ADDataManager::languageCode(QLocale::system().uiLanguages())));
        return 0;
    }
    // Normal mode runs all the test slots.
    tst_ADDataManager test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ADDataManager.moc"
