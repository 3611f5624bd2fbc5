// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/UserDefaults.h"
#include "Rating/RatingPrompt.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <limits>

using namespace Linkpace;

namespace {
// The largest qint64, used to check the prompt's counter arithmetic at its limit.
constexpr qint64 kHuge = std::numeric_limits<qint64>::max();
// Stored under Endpoints/storeReviewUrl; the tests expect the prompt to be due only when this
// holds an http or https page.
const QString kStorePage = QStringLiteral("https://127.0.0.1/review?id=1");
} // namespace

// Stands in for the browser: records the pages the program asks to open.
class Browser final : public QObject
{
    Q_OBJECT

public:
    // While this object lives, QDesktopServices::openUrl for http and https calls open() instead
    // of starting a browser.
    Browser()
    {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    // Unregistering here keeps a later test's openUrl from reaching a destroyed handler.
    ~Browser() override
    {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

// Every test writes to an INI file in a temporary directory that is removed with this object.
class tst_RatingPrompt : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("Linkpace.ini")); }

private Q_SLOTS:
    // init runs before each test function and each data row, so every row starts with no stored
    // settings.
    void init() { QFile::remove(path()); }

    // Rows encode the rule: with t tests and a askings, where missing or non-numeric counts as 0,
    // the prompt shows when t >= 2 * (a + 1) and nothing is rated, and each showing adds one to a.
    // For example, 4 tests and 1 asking pass (4 >= 4), while 9 tests and 4 askings fail (9 < 10).
    void dueFromEverySecondTest_data()
    {
        QTest::addColumn<QVariant>("tests");
        QTest::addColumn<QVariant>("asked");
        QTest::addColumn<bool>("rated");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qint64>("askedAfter");
        QTest::newRow("fresh installation") << QVariant() << QVariant() << false << false << 0LL;
        QTest::newRow("1 test") << QVariant(1) << QVariant() << false << false << 0LL;
        QTest::newRow("2 tests") << QVariant(2) << QVariant() << false << true << 1LL;
        QTest::newRow("3 tests, asked once") << QVariant(3) << QVariant(1) << false << false << 1LL;
        QTest::newRow("4 tests, asked once") << QVariant(4) << QVariant(1) << false << true << 2LL;
        QTest::newRow("9 tests, asked 3 times")
            << QVariant(9) << QVariant(3) << false << true << 4LL;
        QTest::newRow("9 tests, asked 4 times")
            << QVariant(9) << QVariant(4) << false << false << 4LL;
        QTest::newRow("answered") << QVariant(2) << QVariant() << true << false << 0LL;
        QTest::newRow("non-numeric counters")
            << QVariant("many") << QVariant("x") << false << false << 0LL;
        QTest::newRow("non-numeric asked") << QVariant(2) << QVariant("x") << false << true << 1LL;
        // Saturating arithmetic: 2 * (kHuge + 1) clamps to kHuge, so kHuge tests pass and the
        // counter stays at kHuge. In the next row, 2 * (kHuge / 2 + 2) also clamps to kHuge, which
        // kHuge - 1 tests do not reach.
        QTest::newRow("huge asked counter: no overflow")
            << QVariant(kHuge) << QVariant(kHuge) << false << true << kHuge;
        QTest::newRow("doubling past the range: no overflow")
            << QVariant(kHuge - 1) << QVariant(kHuge / 2 + 1) << false << false << kHuge / 2 + 1;
    }

    void dueFromEverySecondTest()
    {
        QFETCH(QVariant, tests);
        QFETCH(QVariant, asked);
        QFETCH(bool, rated);
        QFETCH(bool, shown);
        QFETCH(qint64, askedAfter);
        {
            UserDefaults defaults(path());
            defaults.set("Endpoints/storeReviewUrl", kStorePage);
            defaults.set("testSpeedCounter", tests);
            defaults.set("alreadyAskedRatingCounter", asked);
            // When not rated, the key is left unset rather than stored as false.
            defaults.set("alreadyRated", rated ? QVariant(true) : QVariant());
            RatingPrompt prompt(defaults);
            // The block ends first so the defaults and prompt are gone before the file is
            // reopened.
            QCOMPARE(prompt.checkRating(), shown);
        }
        UserDefaults reopened(path()); // a showing is saved at once
        QCOMPARE(reopened.integerForKey("alreadyAskedRatingCounter"), askedAfter);
        // The key exists afterwards only if it was stored before or a showing wrote it; a prompt
        // that is not shown creates nothing.
        QCOMPARE(reopened.contains("alreadyAskedRatingCounter"), asked.isValid() || shown);
    }

    void manyTestsPromptOncePerCall()
    {
        UserDefaults defaults(path());
        defaults.set("Endpoints/storeReviewUrl", kStorePage);
        defaults.set("testSpeedCounter", 9);
        RatingPrompt prompt(defaults);
        QList<bool> shown;
        // On one prompt with 9 tests, each showing raises the count, so thresholds 2, 4, 6 and 8
        // pass and the fifth call needs 10.
        for (int appearance = 0; appearance < 6; ++appearance)
            shown.append(prompt.checkRating());
        QCOMPARE(shown, (QList<bool> {true, true, true, true, false, false}));
        QCOMPARE(defaults.integerForKey("alreadyAskedRatingCounter"), 4);
    }

    // The like answer leads to the review page: without one the prompt would go nowhere, so it is
    // not shown however many tests are done, and nothing is recorded.
    void dueOnlyWithAReviewPage_data()
    {
        // Rows cover a review page that is missing, blank, or not http/https; with 8 tests and no
        // askings, the prompt would otherwise be due.
        QTest::addColumn<QVariant>("storeReviewUrl");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the default: none") << QVariant() << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("blanks") << QVariant("  ") << false;
        QTest::newRow("not a web page") << QVariant("ftp://127.0.0.1/review") << false;
        QTest::newRow("not an address") << QVariant("javascript:alert(1)") << false;
        QTest::newRow("https") << QVariant(kStorePage) << true;
        QTest::newRow("http") << QVariant("http://127.0.0.1:8080/review") << true;
    }

    void dueOnlyWithAReviewPage()
    {
        QFETCH(QVariant, storeReviewUrl);
        QFETCH(bool, shown);
        UserDefaults defaults(path());
        defaults.set("Endpoints/storeReviewUrl", storeReviewUrl);
        defaults.set("testSpeedCounter", 8);
        RatingPrompt prompt(defaults);
        QCOMPARE(prompt.checkRating(), shown);
        QCOMPARE(defaults.contains("alreadyAskedRatingCounter"), shown);
        // A rejected page must not mark the prompt as answered.
        QVERIFY(!defaults.boolForKey("alreadyRated"));
    }

    void answersOpenTheirPage_data()
    {
        // like opens the store page and dislike opens the contact page; a missing or non-web page
        // opens nothing.
        QTest::addColumn<RatingResponse>("response");
        QTest::addColumn<QString>("storeReviewUrl");
        QTest::addColumn<QString>("contactUrl");
        QTest::addColumn<QList<QUrl>>("opened");
        const QString store = "https://127.0.0.1/review?id=1";
        const QString contact = "http://127.0.0.1:8080/contact";
        QTest::newRow("like") << RatingResponse::like << store << contact
                              << QList<QUrl> {QUrl(store)};
        QTest::newRow("dislike") << RatingResponse::dislike << store << contact
                                 << QList<QUrl> {QUrl(contact)};
        QTest::newRow("like without a store page")
            << RatingResponse::like << QString() << contact << QList<QUrl>();
        QTest::newRow("dislike without a contact page")
            << RatingResponse::dislike << store << QString() << QList<QUrl>();
        QTest::newRow("not a web page")
            << RatingResponse::dislike << store << "ftp://127.0.0.1/contact" << QList<QUrl>();
        QTest::newRow("not an address")
            << RatingResponse::like << "javascript:alert(1)" << contact << QList<QUrl>();
    }

    void answersOpenTheirPage()
    {
        QFETCH(RatingResponse, response);
        QFETCH(QString, storeReviewUrl);
        QFETCH(QString, contactUrl);
        QFETCH(QList<QUrl>, opened);
        Browser browser;
        UserDefaults defaults(path());
        defaults.set("Endpoints/storeReviewUrl", storeReviewUrl);
        defaults.set("Endpoints/contactUrl", contactUrl);
        // 2 tests make the prompt due, so the false from checkRating below comes from the answer
        // and not from too few tests.
        defaults.set("testSpeedCounter", 2);
        RatingPrompt prompt(defaults);
        prompt.handleRatingResponse(response);
        QCOMPARE(browser.opened, opened);
        // Either answer ends the prompts, also when no page opened.
        QVERIFY(defaults.boolForKey("alreadyRated"));
        QVERIFY(!prompt.checkRating());
        // Answering is not counted as an asking.
        QVERIFY(!defaults.contains("alreadyAskedRatingCounter"));
    }
};

QTEST_MAIN(tst_RatingPrompt)
#include "tst_RatingPrompt.moc"
