// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "LocalHttpServer.h"
#include "TlsFixtures.h"

#include "Basics/OutsideText.h"
#include "Platform/Console.h"
#include "Platform/Endpoints.h"
#include "Platform/UserDefaults.h"
#include "Promotion/ADBannerView.h"
#include "Promotion/ADDataManager.h"
#include "Promotion/ADIconLoader.h"
#include "Resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    // The image is written into memory in `format`; a format Qt cannot write leaves the bytes
    // empty.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// CRC-32 as PNG chunks use it: reflected polynomial 0xedb88320, start value all ones, final
// inversion.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffff;
    for (const char byte : data) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// A small PNG whose header claims `side` × `side` pixels, with a valid checksum.
QByteArray pngClaiming(quint32 side)
{
    // The real 8 × 8 image keeps the file decodable up to the header; only IHDR's width and height
    // are overwritten.
    QByteArray png = encoded(filled(8, 8, Qt::red), "PNG");
    for (int offset : {16, 20}) // width, height
        for (int i = 0; i < 4; ++i)
            png[offset + i] = char(side >> (24 - 8 * i));
    // IHDR's CRC covers its 4-byte type at 12 and its 13 data bytes (17 in all) and sits right
    // after them at 29. Without the new CRC the decoder would reject the chunk before the claimed
    // size mattered.
    const quint32 crc = crc32(png.mid(12, 17)); // chunk type and data
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

AdContent ad(const QString &id, const QString &icon = QStringLiteral("portwatch"),
             const QString &url = QStringLiteral("https://127.0.0.1/app"))
{
    // The title and subtitle are derived from the id, so cardShowing() can tell entries apart by
    // title.
    return {id, "Title " + id, "Subtitle " + id, icon, url};
}

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    // Counts widgets that are shown, which catches a banner that shows itself as a window of its
    // own.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            windows.append(widget);
    return windows;
}

QList<ADBannerContentView *> cardsOf(const ADBannerView &banner)
{
    // Direct children only, so each card counts once and the widgets inside a card are not
    // counted.
    return banner.contentContainer()->findChildren<ADBannerContentView *>(
        Qt::FindDirectChildrenOnly);
}

// A banner over a manager of its own, with settings of its own; optionally in a shown window.
struct World
{
    // dir is declared first so its path exists when defaults, built in declaration order, opens
    // its ini file there.
    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath("Linkpace.ini")};
    std::unique_ptr<ADDataManager> manager;
    std::unique_ptr<QWidget> window;
    // A QPointer, because closing can reparent or end the banner before the World does.
    QPointer<ADBannerView> banner;

    explicit World(const QString &base = QString(), bool inWindow = false)
    {
        // An empty base is the default, used where no list is served.
        defaults.set("Endpoints/adServerBaseUrl", base);
        manager = std::make_unique<ADDataManager>(defaults, Endpoints(defaults), QStringList {"en"},
                                                  1000);
        // The banner is made without a parent; inWindow only reparents it afterwards.
        banner = new ADBannerView(*manager, nullptr);
        if (inWindow) {
            window = std::make_unique<QWidget>();
            window->resize(420, 64);
            banner->setParent(window.get());
            banner->setGeometry(0, 0, 420, 64);
            window->show();
        }
    }
    // The body runs before any member is destroyed, so the banner goes before the manager it was
    // built on and before its window.
    ~World() { delete banner; }

    // The card on show once `entry` is on it, alone and in place.
    ADBannerContentView *cardShowing(const AdContent &entry)
    {
        // Compared through displayText(), since the label shows the processed title, not the raw
        // one.
        const QString title = displayText(entry.title);
        // Null after qWaitFor's timeout; callers turn that into a failed QVERIFY.
        if (!QTest::qWaitFor([&] {
                ADBannerContentView *card = banner->currentAD();
                // Alone and at (0, 0) means any slide has ended and the old card is gone.
                return card && card->lblTitle()->text() == title && cardsOf(*banner).size() == 1
                    && card->pos() == QPoint(0, 0);
            }))
            return nullptr;
        return banner->currentAD();
    }
};

} // namespace

class tst_ADBannerView : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;
    // Looked up by the exact request target; any path not set answers 404 with the body "none".
    QHash<QByteArray, LocalHttpServer::Response> m_answers; // by path
    QList<QUrl> m_opened;

    QString url(const QString &path) const { return m_server->baseUrl() + path; }
    int requestsFor(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_server->requests())
            count += request.target == path;
        return count;
    }

public Q_SLOTS:
    // Reached by name through QDesktopServices, so links are recorded instead of launching
    // anything.
    void open(const QUrl &url) { m_opened.append(url); }

private Q_SLOTS:
    void initTestCase()
    {
        Resources::installTranslations(*qApp);
        m_server = TlsFixtures::trustedServer();
        QVERIFY(m_server);
        m_server->setHandler([this](const LocalHttpServer::Request &request) {
            return m_answers.value(request.target, LocalHttpServer::answer("none", 404));
        });
        // Every scheme that getOpensOnlyWebPages tries is caught, so a link wrongly let through is
        // recorded rather than opened.
        for (const char *scheme : {"http", "https", "file", "javascript", "macappstore", "ftp"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "file", "javascript", "macappstore", "ftp"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // m_opened is cleared before each test so every test sees only its own clicks.
    void init() { m_opened.clear(); }

    void showsTheFirstEntryOtherThanItselfOutOfSight()
    {
        World world;
        ADBannerView &banner = *world.banner;
        QCOMPARE(world.manager->appid(), ADBannerView::kAppId);
        QVERIFY(banner.bannerHidden());
        // The first entry shows on a later event-loop turn, not inside the constructor.
        QCOMPARE(banner.currentAD(), nullptr); // shown on a later turn
        QVERIFY(world.manager->timer() && world.manager->timer()->isActive());

        const QList<AdContent> builtIn = world.manager->builtInAds();
        // Without an app id the built-in list starts with the kAppId entry, so with the id set
        // that entry is the one left out.
        world.manager->setAppid(std::nullopt);
        QCOMPARE(world.manager->builtInAds().first().id, ADBannerView::kAppId); // left out
        world.manager->setAppid(ADBannerView::kAppId);
        QTRY_VERIFY(banner.currentAD());
        QTRY_COMPARE(banner.currentAD()->lblTitle()->text(), displayText(builtIn.first().title));
        QVERIFY(!banner.bannerHidden());
        QVERIFY(visibleWindows().isEmpty());

        // Many turns later: still one card, and still no window.
        for (int tick = 0; tick < 20; ++tick)
            world.manager->timerCallback();
        QTRY_COMPARE(banner.currentAD()->lblTitle()->text(),
                     displayText(world.manager->ads()->at(20 % builtIn.size()).title));
        QCOMPARE(cardsOf(banner).size(), 1);
        QVERIFY(visibleWindows().isEmpty());
        // The banner has no parent here and must still never show itself as a window.
        QVERIFY(!banner.isVisible());
    }

    void theNewCardSlidesInFromBelow()
    {
        World world(QString(), true);
        ADBannerView &banner = *world.banner;
        QVERIFY(!banner.isVisible()); // hidden until its first entry
        QPointer<ADBannerContentView> first = world.cardShowing(world.manager->builtInAds()[0]);
        QVERIFY(first);
        QVERIFY(banner.isVisible());

        banner.showAD(ad("2"));
        QTRY_VERIFY(banner.currentAD() != first);
        QPointer<ADBannerContentView> second = banner.currentAD();
        // A positive y means the new card is still sliding up over the old one.
        QVERIFY(second->y() > 0); // on its way up, over the old card
        QVERIFY(first);
        QVERIFY(world.cardShowing(ad("2")));
        QVERIFY(!first); // deleted once the new card is in place

        // Entries faster than the slide: the last one stays, alone.
        for (int i = 3; i <= 12; ++i)
            banner.showAD(ad(QString::number(i)));
        QVERIFY(world.cardShowing(ad("12")));
        QVERIFY(!second);
        QCOMPARE(banner.currentAD()->geometry(), banner.contentContainer()->rect());
        QCOMPARE(visibleWindows(), QList<QWidget *> {world.window.get()});
    }

    void looksLikeABanner()
    {
        World world(QString(), true);
        const AdContent first = world.manager->builtInAds()[0];
        ADBannerContentView *card = world.cardShowing(first);
        QVERIFY(card);
        QTRY_VERIFY(card->btnGet()->styleSheet().contains("border-radius: 14px"));
        QCOMPARE(card->btnGet()->text(), "Get");
        QCOMPARE(card->lblSubTitle()->text(), displayText(first.subtitle));

        const QImage shot = world.window->grab().toImage();
        // The screenshot is written beside the test binary so a failed look can be inspected.
        shot.save(QCoreApplication::applicationDirPath() + "/tst_ADBannerView-banner.png");
        const QRect button(card->btnGet()->mapTo(world.window.get(), QPoint()),
                           card->btnGet()->size());
        // Left of the title, inside the rounded end.
        QCOMPARE(shot.pixelColor(button.left() + 8, button.center().y()), QColor(0, 121, 252));
        // The button's corner lies outside its rounded end, so the background colour shows there.
        QCOMPARE(shot.pixelColor(button.left(), button.top()), QColor(216, 216, 216));
        QCOMPARE(shot.pixelColor(2, 2), QColor(216, 216, 216));
        // The icon's colour beside its letter.
        const QPoint icon = card->imgViewIcon()->geometry().topLeft() + QPoint(4, 24);
        // The point beside the icon's letter in the card matches a fixed spot of the bundled
        // image.
        QCOMPARE(shot.pixelColor(card->mapTo(world.window.get(), icon)),
                 QImage(":/promotion/" + first.icon + ".png").pixelColor(10, 64));

        QTest::mouseClick(card->btnGet(), Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl> {QUrl(first.url)});
    }

    void hostileTextsShowLiterally()
    {
        World world(QString(), true);
        // Markup, a right-to-left override and a control character in the title, a 10000-character
        // subtitle, a path-like icon and a file link.
        const AdContent hostile {"x", "<b>bold</b> \u202Eevil\u0007", QString(10000, u'w'),
                                 "../promotion/portwatch", "file:///etc/passwd"};
        const QSize before = world.window->minimumSizeHint();
        world.banner->showAD(hostile);
        ADBannerContentView *card = world.cardShowing(hostile);
        QVERIFY(card);
        for (QLabel *label : {card->lblTitle(), card->lblSubTitle()}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // An Ignored horizontal policy is what keeps the long subtitle from raising the
            // window's minimum width.
            QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        }
        QCOMPARE(card->lblTitle()->text(), displayText(hostile.title));
        QVERIFY(card->lblTitle()->text().contains("<b>bold</b>"));
        QVERIFY(!card->lblTitle()->text().contains(QChar(0x202E)));
        QCOMPARE(world.window->minimumSizeHint(), before); // a long text widens nothing
        QCOMPARE(world.window->width(), 420);
        QVERIFY(card->imgViewIcon()->pixmap().isNull()); // no file outside the icons
    }

    void bundleIcons_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("shown");
        QTest::newRow("name") << "portwatch" << true;
        QTest::newRow("unknown name") << "nosuchicon" << false;
        // Only a bare known name is shown; paths, file names, resource paths, names over 64
        // characters, empty names and unknown schemes are all refused.
        QTest::newRow("path") << "../promotion/portwatch" << false;
        QTest::newRow("file name") << "portwatch.png" << false;
        QTest::newRow("resource path") << ":/promotion/portwatch" << false;
        QTest::newRow("too long") << QString(65, u'a') << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("httpx") << "httpx://127.0.0.1/icon.png" << false;
    }

    void bundleIcons()
    {
        QFETCH(QString, icon);
        QFETCH(bool, shown);
        World world(QString(), true);
        world.banner->showAD(ad("1", icon));
        ADBannerContentView *card = world.cardShowing(ad("1", icon));
        QVERIFY(card);
        const QPixmap pixmap = card->imgViewIcon()->pixmap();
        QCOMPARE(!pixmap.isNull(), shown);
        if (shown)
            QCOMPARE(pixmap.toImage().pixelColor(4, 24),
                     QImage(":/promotion/portwatch.png").pixelColor(10, 64));
    }

    void iconBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size"); // invalid: refused
        QTest::newRow("PNG") << encoded(filled(64, 32, Qt::green), "PNG") << QSize(64, 32);
        QTest::newRow("JPEG") << encoded(filled(64, 64, Qt::green), "JPEG") << QSize(64, 64);
        // A 1024-pixel square is still accepted but kept at 128 × 128; one pixel wider than 1024
        // is refused.
        QTest::newRow("1024 square, kept smaller")
            << encoded(filled(1024, 1024, Qt::green), "PNG") << QSize(128, 128);
        QTest::newRow("too wide") << encoded(filled(1025, 8, Qt::green), "PNG") << QSize();
        // Refused from its claimed 40000 × 40000 header, though the real image is only 8 × 8.
        QTest::newRow("bomb header") << pngClaiming(40000) << QSize();
        QTest::newRow("SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='8' "
                                           "height='8'><rect width='8' height='8'/></svg>")
                             << QSize();
        QTest::newRow("BMP") << encoded(filled(8, 8, Qt::green), "BMP") << QSize();
        QTest::newRow("cut short") << encoded(filled(64, 64, Qt::green), "PNG").left(40) << QSize();
        QTest::newRow("JPEG named PNG")
            << "\x89PNG\r\n\x1a\n" + encoded(filled(8, 8, Qt::green), "JPEG") << QSize();
        QTest::newRow("nothing") << QByteArray() << QSize();
    }

    void iconBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        const std::optional<QImage> icon = ADIconLoader::decode(bytes);
        QCOMPARE(icon.has_value(), size.isValid());
        if (icon)
            QCOMPARE(icon->size(), size);
    }

    void networkIconsOnlyOnScreen()
    {
        const QColor green(10, 200, 30);
        const QByteArray png = encoded(filled(64, 64, green), "PNG");
        m_answers["/icons/hidden.png"] = LocalHttpServer::answer(png);
        m_answers["/icons/shown.png"] = LocalHttpServer::answer(png);
        const AdContent unseen = ad("h", url("/icons/hidden.png"));
        const AdContent seen = ad("s", url("/icons/shown.png"));

        // Never shown, so its icon must never be requested.
        World hidden; // no parent: never on screen
        hidden.banner->showAD(unseen);
        QVERIFY(hidden.cardShowing(unseen));
        World shown(QString(), true);
        shown.banner->showAD(seen);
        ADBannerContentView *card = shown.cardShowing(seen);
        QVERIFY(card);
        QTRY_VERIFY(!card->imgViewIcon()->pixmap().isNull());
        QCOMPARE(card->imgViewIcon()->pixmap().toImage().pixelColor(24, 24), green);
        QCOMPARE(requestsFor("/icons/shown.png"), 1);
        QCOMPARE(requestsFor("/icons/hidden.png"), 0);

        // The same icon again comes from memory.
        const AdContent again = ad("t", url("/icons/shown.png"));
        shown.banner->showAD(again);
        card = shown.cardShowing(again);
        QVERIFY(card);
        QTRY_VERIFY(!card->imgViewIcon()->pixmap().isNull());
        QCOMPARE(requestsFor("/icons/shown.png"), 1);
    }

    void badNetworkIconsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<LocalHttpServer::Response>("answer");
        QByteArray oversize = encoded(filled(8, 8, Qt::green), "PNG");
        // The 8 × 8 PNG plus kMaxIconBytes zero bytes goes past the limit by the PNG's own length.
        oversize.append(QByteArray(ADIconLoader::kMaxIconBytes, '\0'));
        QTest::newRow("bomb header")
            << QByteArray("/icons/bomb.png") << LocalHttpServer::answer(pngClaiming(40000));
        QTest::newRow("SVG") << QByteArray("/icons/icon.svg")
                             << LocalHttpServer::answer(
                                    "<svg xmlns='http://www.w3.org/2000/svg'/>");
        QTest::newRow("oversize") << QByteArray("/icons/big.png")
                                  << LocalHttpServer::answer(oversize);
        QTest::newRow("not found")
            << QByteArray("/icons/none.png")
            << LocalHttpServer::answer(encoded(filled(8, 8, Qt::green), "PNG"), 404);
    }

    void badNetworkIconsAreRefused()
    {
        QFETCH(QByteArray, path);
        QFETCH(LocalHttpServer::Response, answer);
        m_answers[path] = answer;
        const QString address = url(QString::fromLatin1(path));
        World world(QString(), true);
        world.banner->showAD(ad("1", address));
        ADBannerContentView *card = world.cardShowing(ad("1", address));
        QVERIFY(card);
        // The failure is recorded on the process-wide loader, so it lasts past this World.
        QTRY_VERIFY(ADIconLoader::shared().hasFailed(QUrl(address)));
        QVERIFY(card->imgViewIcon()->pixmap().isNull());
        // Not asked for again this run.
        world.banner->showAD(ad("2", address));
        QVERIFY(world.cardShowing(ad("2", address)));
        // The second entry with the same address sends no new request, because the failure stays
        // remembered for the rest of the run.
        QCOMPARE(requestsFor(path), 1);
    }

    void closeTakesItAwayAndStopsTheRotation()
    {
        World world(QString(), true);
        ADBannerView &banner = *world.banner;
        QVERIFY(world.cardShowing(world.manager->builtInAds()[0]));
        QSignalSpy closed(&banner, &ADBannerView::adBannerDidClose);

        QTest::mouseClick(banner.closeButton(), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
        // Closing takes the banner out of its window altogether, not just hides it.
        QCOMPARE(banner.parentWidget(), nullptr);
        QVERIFY(!banner.isVisible());
        QVERIFY(world.manager->timer() && !world.manager->timer()->isActive());

        // Restarted: no entry at once; later ticks rotate out of sight.
        ADBannerContentView *card = banner.currentAD();
        // Restarting the rotation shows nothing at once; the card stays until the next tick, which
        // shows entry 1.
        banner.setAutoChange(true);
        QVERIFY(world.manager->timer()->isActive());
        QCoreApplication::processEvents();
        QCOMPARE(banner.currentAD(), card);
        world.manager->timerCallback();
        QVERIFY(world.cardShowing(world.manager->ads()->at(1)));
        QCOMPARE(visibleWindows(), QList<QWidget *> {world.window.get()});
    }

    void switchedOffByTheList_data()
    {
        QTest::addColumn<QJsonValue>("onOff");
        QTest::addColumn<bool>("inWindow");
        QTest::addColumn<bool>("stays");
        QTest::newRow("off, in a window") << QJsonValue(false) << true << false;
        QTest::newRow("off, in none") << QJsonValue(false) << false << false;
        QTest::newRow("on") << QJsonValue(true) << true << true;
        QTest::newRow("absent") << QJsonValue() << true << true;
    }

    void switchedOffByTheList()
    {
        QFETCH(QJsonValue, onOff);
        QFETCH(bool, inWindow);
        QFETCH(bool, stays);
        QJsonObject list {{"list", QJsonArray {ad("A").toJson(), ad("B").toJson()}}};
        // A null QJsonValue stands for the key being absent, so the list is served without it.
        if (!onOff.isNull())
            list.insert("wifi_banner_ad_on_off", onOff);
        m_answers["/wifi/admac-en.json"] =
            LocalHttpServer::answer(QJsonDocument(list).toJson(QJsonDocument::Compact));
        // The list is served at /wifi/admac-en.json, under the base /wifi, for the manager's
        // single language "en".
        World world(url("/wifi"), inWindow);
        QTRY_VERIFY(world.manager->ads());
        // Whatever the list did is done before the next entry shows.
        world.manager->timerCallback();
        // The first tick after the list loads moves on to its second entry, B.
        QVERIFY(world.cardShowing(ad("B")));
        QCOMPARE(world.banner->parentWidget() != nullptr, stays);
        QCOMPARE(world.banner->isVisible(), stays);
        // A switched-off list also removes the manager's timer, not just the banner.
        QCOMPARE(world.manager->timer() != nullptr, stays);
        QCOMPARE(visibleWindows(),
                 inWindow ? QList<QWidget *> {world.window.get()} : QList<QWidget *>());
    }

    void getOpensOnlyWebPages_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<std::optional<QString>>("campid");
        QTest::addColumn<QString>("opened"); // empty: refused as an invalid address
        const std::optional<QString> none;
        QTest::newRow("https") << "https://127.0.0.1/app" << none << "https://127.0.0.1/app";
        QTest::newRow("http") << "http://127.0.0.1/app" << none << "http://127.0.0.1/app";
        // With a campaign id, every "adKV" in the link is replaced by it before the link is
        // opened.
        QTest::newRow("campaign") << "https://127.0.0.1/app?ct=adKV&pt=adKV"
                                  << std::optional<QString>("spring")
                                  << "https://127.0.0.1/app?ct=spring&pt=spring";
        QTest::newRow("campaign absent")
            << "https://127.0.0.1/app?ct=adKV" << none << "https://127.0.0.1/app?ct=adKV";
        QTest::newRow("campaign breaks it")
            << "https://127.0.0.1/adKV" << std::optional<QString>("a b") << "";
        QTest::newRow("file") << "file:///etc/passwd" << none << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << none << "";
        QTest::newRow("store scheme") << "macappstore://apps.apple.com/app/id1" << none << "";
        QTest::newRow("ftp") << "ftp://127.0.0.1/app" << none << "";
        QTest::newRow("no host") << "https:///app" << none << "";
        QTest::newRow("relative") << "app" << none << "";
        QTest::newRow("space") << "https://127.0.0.1/a b" << none << "";
        QTest::newRow("empty") << "" << none << "";
    }

    void getOpensOnlyWebPages()
    {
        QFETCH(QString, link);
        QFETCH(std::optional<QString>, campid);
        QFETCH(QString, opened);
        World world;
        world.banner->setCampid(campid);
        // The card is built directly, never shown, and owned by the unique_ptr.
        std::unique_ptr<ADBannerContentView> card(
            world.banner->makeContentView(ad("1", "portwatch", link)));
        QStringList lines;
        {
            // Capture is scoped, so it ends before the lines are checked.
            ConsoleCapture console;
            card->btnGet()->click();
            lines = console.lines();
        }
        QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl> {QUrl(opened)});
        QCOMPARE(lines.value(0), "Get " + link);
        // A refused link logs a second line, the invalid address after any campaign replacement.
        QCOMPARE(lines.size(), opened.isEmpty() ? 2 : 1);
        if (opened.isEmpty()) {
            QString changed = link;
            if (campid)
                changed.replace("adKV", *campid);
            QCOMPARE(lines[1], Console::debugDescription("Invalid URL: " + changed));
        }
    }
};

// QTEST_MAIN starts a full QApplication, as these widget tests need.
QTEST_MAIN(tst_ADBannerView)
#include "tst_ADBannerView.moc"
