// SPDX-License-Identifier: GPL-3.0-or-later
#include "Basics/ByteCountFormatter.h"
#include "Basics/OutsideText.h"
#include "Basics/SignalQuality.h"
#include "Basics/SpeedText.h"
#include "Basics/WifiTexts.h"

#include <QTest>

using namespace Linkpace;

namespace {
// Picks which of the four Wi-Fi text functions a row of wifiTexts feeds its raw value to.
enum Enumeration { Security, PhyMode, Band, Width };
} // namespace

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

    // Each band's upper edge is inclusive and its lower edge is one above the next threshold. For
    // example, -29 is Excellent but -30 is Strong, and -84 is Weak but -85 is Bad. 0 counts as
    // Excellent and anything down to -120 as Bad.
    void signalQualityBands()
    {
        QFETCH(int, rssi);
        QFETCH(QString, key);
        QCOMPARE(localizedSignalQualityString(rssi), key);
    }

    // Each view's form of the Wi-Fi enumerations' texts, from the one table.
    void wifiTexts_data()
    {
        using F = WifiTextForm;
        // Rows pair one enumeration and raw value with one form, so the same raw value can expect
        // different texts per form. For example, security 3 reads "WPA Personal Mixed" for Scanner
        // but "WPA/WPA2 Personal" for Link and WifiInfo.
        QTest::addColumn<Enumeration>("enumeration");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<WifiTextForm>("form");
        QTest::addColumn<QString>("text");
        const auto row = [](const char *name, Enumeration enumeration, qint64 raw, F form,
                            const char *text) {
            QTest::newRow(name) << enumeration << raw << form << QString::fromUtf8(text);
        };
        // The largest qint64 lies outside every listed value. Link turns it into an empty string
        // while Scanner says "Unknown", and other out-of-range values such as 14 and -1 give
        // Scanner's "unknown default" instead.
        constexpr qint64 unknown = std::numeric_limits<qint64>::max();
        row("security 0 link", Security, 0, F::Link, "None");
        row("security 3 link", Security, 3, F::Link, "WPA/WPA2 Personal");
        row("security 3 scanner", Security, 3, F::Scanner, "WPA Personal Mixed");
        row("security 3 wifi info", Security, 3, F::WifiInfo, "WPA/WPA2 Personal");
        row("security 7 link", Security, 7, F::Link, "WPA Enterprise");
        row("security 10 link", Security, 10, F::Link, "WPA Enterprise");
        row("security 10 scanner", Security, 10, F::Scanner, "Enterprise");
        row("WPA3 personal link", Security, 11, F::Link, "WPA3 Personal");
        row("WPA3 enterprise scanner", Security, 12, F::Scanner, "WPA3 Enterprise");
        row("WPA3 transition link", Security, 13, F::Link, "WPA2/WPA3 Personal");
        row("WPA3 transition scanner", Security, 13, F::Scanner, "WPA3 Transition");
        row("unknown security link", Security, unknown, F::Link, "");
        row("unknown security scanner", Security, unknown, F::Scanner, "Unknown");
        row("security 14 scanner", Security, 14, F::Scanner, "unknown default");
        row("security -1 scanner", Security, -1, F::Scanner, "unknown default");
        row("security -1 wifi info", Security, -1, F::WifiInfo, "Unknown");
        row("mode 0 link", PhyMode, 0, F::Link, "");
        row("mode 0 scanner", PhyMode, 0, F::Scanner, "none");
        row("mode 5 link", PhyMode, 5, F::Link, "802.11ac");
        row("mode 5 scanner", PhyMode, 5, F::Scanner, "ac");
        row("mode 6 link", PhyMode, 6, F::Link, "802.11ax");
        row("mode 6 scanner", PhyMode, 6, F::Scanner, "ax");
        row("mode 7 link", PhyMode, 7, F::Link, "802.11be");
        row("mode 7 scanner", PhyMode, 7, F::Scanner, "be");
        row("mode 7 wifi info", PhyMode, 7, F::WifiInfo, "802.11be");
        row("mode 8 link", PhyMode, 8, F::Link, "");
        row("mode 8 wifi info", PhyMode, 8, F::WifiInfo, "Unknown");
        // Band 0 and width 0 still get a unit in the Link form, whereas out-of-range width 6 is
        // empty for Link and Scanner and "--" for WifiInfo.
        row("band 0 link", Band, 0, F::Link, "Unknown MHz");
        row("band 0 scanner", Band, 0, F::Scanner, "Unknown");
        row("band 1 wifi info", Band, 1, F::WifiInfo, "2.4GHz");
        row("band 3 link", Band, 3, F::Link, "6 GHz");
        row("band 3 scanner", Band, 3, F::Scanner, "6 GHz");
        row("band 4 wifi info", Band, 4, F::WifiInfo, "other");
        row("width 0 link", Width, 0, F::Link, "Unknown MHz");
        row("width 3 scanner", Width, 3, F::Scanner, "80 MHz");
        row("width 4 wifi info", Width, 4, F::WifiInfo, "160MHz");
        row("width 5 link", Width, 5, F::Link, "320 MHz");
        row("width 5 scanner", Width, 5, F::Scanner, "320 MHz");
        row("width 5 wifi info", Width, 5, F::WifiInfo, "320MHz");
        row("width 6 link", Width, 6, F::Link, "");
        row("width 6 scanner", Width, 6, F::Scanner, "");
        row("width 6 wifi info", Width, 6, F::WifiInfo, "--");
    }

    void wifiTexts()
    {
        QFETCH(Enumeration, enumeration);
        QFETCH(qint64, raw);
        QFETCH(WifiTextForm, form);
        QFETCH(QString, text);
        // The trailing return keeps every path of the lambda returning a QString, since the switch
        // covers each enumerator but the compiler cannot assume the value is one of them.
        const auto textOf = [&] {
            switch (enumeration) {
            case Security:
                return securityText(raw, form);
            case PhyMode:
                return phyModeText(raw, form);
            case Band:
                return channelBandText(raw, form);
            case Width:
                return channelWidthText(raw, form);
            }
            return QString();
        };
        QCOMPARE(textOf(), text);
    }

    // Units step by 1024. Counts below 1024 are whole bytes with grouping and a singular for 1. KB
    // are rounded to whole numbers, so 1536 (1.5 KB) gives "2 KB". MB take one decimal and GB
    // upward two.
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
        // 3.25 × 2^30 is a whole number, so truncating the double to qint64 loses nothing.
        QTest::newRow("GB fraction") << qint64(3.25 * (qint64(1) << 30)) << "3.25 GB";
        QTest::newRow("TB") << (qint64(5) << 40) << "5.00 TB";
        // The largest qint64 is 2^63 - 1, just under 8 × 2^60, and rounds to "8.00 EB".
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "8.00 EB";
    }

    void byteCounts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // A fixed US English locale pins the grouping comma and decimal point regardless of the
        // default locale.
        QCOMPARE(ByteCountFormatter(QLocale(QLocale::English, QLocale::UnitedStates)).string(bytes),
                 text);
    }

    void outsideTextIsShownSafely_data()
    {
        QTest::addColumn<QString>("outside");
        QTest::addColumn<QString>("shown");
        // U+2068 and U+2069 are the Unicode first-strong-isolate and pop-directional-isolate
        // marks. displayText wraps outside text in them so its direction cannot spill into the
        // surrounding text.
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
        // A value alone in its label is as safe, without the isolates.
        QCOMPARE(displayValue(outside), shown.mid(1, shown.size() - 2));
    }

    void addressesAreShownWhenTheyCanBeOne_data()
    {
        QTest::addColumn<QString>("outside");
        QTest::addColumn<std::optional<QString>>("shown");
        // The longest accepted text is 45 characters, an IPv4-mapped IPv6 address written in full;
        // one more character is rejected. Text of address length made of other characters,
        // full-width digits, a trailing newline or a zone suffix is also rejected. An empty input
        // gives an engaged empty string rather than nullopt.
        QTest::newRow("IPv4") << "203.0.113.7" << std::optional<QString>("203.0.113.7");
        QTest::newRow("IPv6") << "2001:DB8::a1" << std::optional<QString>("2001:DB8::a1");
        const QString longest = "0000:0000:0000:0000:0000:ffff:255.255.255.255";
        QTest::newRow("the longest") << longest << std::optional<QString>(longest);
        QTest::newRow("a character more") << longest + "5" << std::optional<QString>();
        QTest::newRow("hundreds of kilobytes") << QString(400000, u'1') << std::optional<QString>();
        // Wide letters would widen the window even within the length.
        QTest::newRow("letters") << QString(45, u'W') << std::optional<QString>();
        QTest::newRow("full-width digits")
            << QString(20, QChar(0xff11)) << std::optional<QString>();
        QTest::newRow("a line break") << QString("1.2.3.4\n") << std::optional<QString>();
        QTest::newRow("a zone") << QString("fe80::1%eth0") << std::optional<QString>();
        QTest::newRow("nothing") << QString() << std::optional<QString>(QString());
    }

    void addressesAreShownWhenTheyCanBeOne()
    {
        QFETCH(QString, outside);
        QFETCH(std::optional<QString>, shown);
        QCOMPARE(displayAddress(outside), shown);
    }

    void sharedFormatterFollowsTheLocale()
    {
        // With a German default locale, 1.5 MB is written with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(byteCountFormatter().string(3 * 1024 * 1024 / 2), "1,5 MB");
        // Both calls return the same object, so the formatter is shared rather than built per
        // call.
        QCOMPARE(&byteCountFormatter(), &byteCountFormatter());
    }

    // Decimal megabits; the stored value is the text's number, in any locale.
    void speeds_data()
    {
        // Bytes per second × 8 / 1,000,000, shown with two decimals. For example, 1,048,576 →
        // 8.388608 → "8.39"; 625 → 0.005 rounds up to "0.01" while 624 → 0.004992 gives "0.00";
        // and 119,921,875 → 959.375 → "959.38". Negative, NaN and infinite input give "0.00".
        QTest::addColumn<double>("bytesPerSecond");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "0.00";
        QTest::newRow("a binary megabyte a second") << 1048576.0 << "8.39";
        QTest::newRow("100 Mbit/s") << 12500000.0 << "100.00";
        QTest::newRow("just below half a hundredth") << 624.0 << "0.00";
        QTest::newRow("half a hundredth rounds up") << 625.0 << "0.01";
        QTest::newRow("959.375 rounds to 959.38") << 119921875.0 << "959.38";
        QTest::newRow("10 Gbit/s") << 1.25e9 << "10000.00";
        QTest::newRow("negative") << -5.0 << "0.00";
        QTest::newRow("not a number") << qQNaN() << "0.00";
        QTest::newRow("infinite") << qInf() << "0.00";
    }

    void speeds()
    {
        QFETCH(double, bytesPerSecond);
        QFETCH(QString, text);
        // The default locale is set to German, yet the expected text uses a dot, so the text must
        // not follow the default locale. The previous locale is restored before the comparisons
        // because a failing QCOMPARE returns early and would otherwise leave German as the default
        // for later tests.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString shown = mbpsText(bytesPerSecond);
        const double stored = mbpsValue(bytesPerSecond);
        QLocale::setDefault(previous);
        QCOMPARE(shown, text);
        QCOMPARE(stored, text.toDouble());
    }
};

QTEST_GUILESS_MAIN(tst_TextHelpers)
#include "tst_TextHelpers.moc"
