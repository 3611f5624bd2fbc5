#include "Extension/ByteCountFormatter.h"
#include "Extension/OutsideText.h"
#include "Extension/SecurityName.h"
#include "Extension/SignalQuality.h"

#include <QTest>

using namespace Linkpace;

class tst_TextHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No translations are loaded here, so each word shows as its key.
    void signalQualityBands_data()
    {
        QTest::addColumn<int>("rssi");
        QTest::addColumn<QString>("key");
        QTest::newRow("0") << 0 << "Charts.Detail.Quality.Excellent";
        QTest::newRow("-29") << -29 << "Charts.Detail.Quality.Excellent";
        QTest::newRow("-30") << -30 << "Charts.Detail.Quality.Strong";
        QTest::newRow("-49") << -49 << "Charts.Detail.Quality.Strong";
        QTest::newRow("-50") << -50 << "Charts.Detail.Quality.Good";
        QTest::newRow("-59") << -59 << "Charts.Detail.Quality.Good";
        QTest::newRow("-60") << -60 << "Charts.Detail.Quality.Fair";
        QTest::newRow("-69") << -69 << "Charts.Detail.Quality.Fair";
        QTest::newRow("-70") << -70 << "Charts.Detail.Quality.Weak";
        QTest::newRow("-84") << -84 << "Charts.Detail.Quality.Weak";
        QTest::newRow("-85") << -85 << "Charts.Detail.Quality.Bad";
        QTest::newRow("-120") << -120 << "Charts.Detail.Quality.Bad";
    }

    void signalQualityBands()
    {
        QFETCH(int, rssi);
        QFETCH(QString, key);
        QCOMPARE(localizedSignalQualityString(rssi), key);
    }

    void shortSecurityNames_data()
    {
        QTest::addColumn<int>("security");
        QTest::addColumn<QString>("text");
        const QStringList texts = {"None",
                                   "WEP",
                                   "WPA Personal",
                                   "WPA/WPA2 Personal",
                                   "WPA2 Personal",
                                   "",
                                   "Dynamic WEP",
                                   "",
                                   "WPA/WPA2 Enterprise",
                                   "WPA2 Enterprise",
                                   "WPA Enterprise",
                                   "",
                                   "",
                                   ""};
        for (int raw = 0; raw < texts.size(); ++raw)
            QTest::addRow("%d", raw) << raw << texts[raw];
        QTest::newRow("unknown") << int(std::numeric_limits<int>::max()) << "";
        QTest::newRow("negative") << -1 << "";
    }

    void shortSecurityNames()
    {
        QFETCH(int, security);
        QFETCH(QString, text);
        QCOMPARE(shortSecurityName(security), text);
    }

    void byteCounts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero is a number") << qint64(0) << "0 bytes";
        QTest::newRow("one") << qint64(1) << "1 byte";
        QTest::newRow("below a KB") << qint64(1023) << "1,023 bytes";
        QTest::newRow("one KB") << qint64(1024) << "1 KB";
        QTest::newRow("KB rounds") << qint64(1536) << "2 KB";
        QTest::newRow("many KB") << qint64(1000 * 1024) << "1,000 KB";
        QTest::newRow("MB padded") << (qint64(1) << 20) << "1.0 MB";
        QTest::newRow("MB fraction") << qint64(3 * 1024 * 1024 / 2) << "1.5 MB";
        QTest::newRow("GB padded") << (qint64(1) << 30) << "1.00 GB";
        QTest::newRow("GB fraction") << qint64(3.25 * (qint64(1) << 30)) << "3.25 GB";
        QTest::newRow("TB") << (qint64(5) << 40) << "5.00 TB";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "8.00 EB";
    }

    void byteCounts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ByteCountFormatter(QLocale(QLocale::English, QLocale::UnitedStates)).string(bytes),
                 text);
    }

    void outsideTextIsShownSafely_data()
    {
        QTest::addColumn<QString>("outside");
        QTest::addColumn<QString>("shown");
        const QString open(QChar(0x2068)), close(QChar(0x2069));
        QTest::newRow("plain") << "Café ☕" << open + "Café ☕" + close;
        QTest::newRow("markup stays text") << "<b>x</b>" << open + "<b>x</b>" + close;
        QTest::newRow("control characters")
            << QString("a\nb\x1b[2Jc") << open + "a\\u{a}b\\u{1b}[2Jc" + close;
        QTest::newRow("a right-to-left override")
            << QString::fromUtf16(u"evil\u202Egnp.exe") << open + "evilgnp.exe" + close;
        QTest::newRow("a forged isolate end")
            << QString::fromUtf16(u"x\u2069y") << open + "xy" + close;
        QTest::newRow("right-to-left letters stay")
            << QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD")
            << open + QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD") + close;
    }

    void outsideTextIsShownSafely()
    {
        QFETCH(QString, outside);
        QFETCH(QString, shown);
        QCOMPARE(displayText(outside), shown);
    }

    void sharedFormatterFollowsTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(byteCountFormatter().string(3 * 1024 * 1024 / 2), "1,5 MB");
        QCOMPARE(&byteCountFormatter(), &byteCountFormatter());
    }
};

QTEST_GUILESS_MAIN(tst_TextHelpers)
#include "tst_TextHelpers.moc"
