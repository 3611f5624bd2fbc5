// SPDX-License-Identifier: GPL-3.0-or-later
#include "Basics/Color.h"

#include <QPalette>
#include <QTest>

#include <cmath>

using namespace Linkpace;

class tst_Color : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("expected"); // compared as 8-bit RGBA

        // Three digits expand one by one, so f becomes ff and gives white; the rows below expand
        // abc to aa, bb, cc the same way.
        QTest::newRow("#fff is white") << "#fff" << 1.0 << true << QColor(255, 255, 255);
        QTest::newRow("six digits") << "#1a2B3c" << 1.0 << true << QColor(0x1a, 0x2b, 0x3c);
        QTest::newRow("bare digits") << "ff8000" << 1.0 << true << QColor(255, 128, 0);
        // Only a lower-case 0x prefix is stripped; with 0X the X is left and the parse fails.
        QTest::newRow("0x prefix") << "0x00ff7f" << 1.0 << true << QColor(0, 255, 127);
        QTest::newRow("upper-case 0X stays") << "0X00ff7f" << 1.0 << false << QColor();
        // Every # is removed wherever it stands, so "#ab#c" reduces to abc.
        QTest::newRow("every # goes") << "##abc" << 1.0 << true << QColor(0xaa, 0xbb, 0xcc);
        QTest::newRow("# inside goes too") << "#ab#c" << 1.0 << true << QColor(0xaa, 0xbb, 0xcc);
        // Only the low 24 bits set the colour, so 80FF0000 is red and the leading 80 is not the
        // alpha. Alpha comes from the argument: 0.5 × 255 = 127.5, stored as 128.
        QTest::newRow("eight digits keep 24 bits")
            << "#80FF0000" << 0.5 << true << QColor(255, 0, 0, 128);
        // Alpha is clamped to 0..1, so 1.7 gives 255 and -0.2 gives 0.
        QTest::newRow("alpha above 1") << "#000000" << 1.7 << true << QColor(0, 0, 0, 255);
        QTest::newRow("alpha below 0") << "#000000" << -0.2 << true << QColor(0, 0, 0, 0);
        QTest::newRow("sign accepted") << "+0000ff" << 1.0 << true << QColor(0, 0, 255);
        QTest::newRow("a sign counts in the length") << "+ff" << 1.0 << false << QColor();
        // "-1" parses as a signed 64-bit -1. Its low 24 bits are all set, so the colour is white.
        QTest::newRow("negative is two's complement")
            << "-1" << 1.0 << true << QColor(255, 255, 255);
        // The largest signed 64-bit value still parses; one more hex digit overflows and is
        // rejected.
        QTest::newRow("largest 64-bit")
            << "7fffffffffffffff" << 1.0 << true << QColor(255, 255, 255);
        QTest::newRow("over 64 bits") << "10000000000000000" << 1.0 << false << QColor();
        QTest::newRow("empty") << "" << 1.0 << false << QColor();
        QTest::newRow("only #") << "#" << 1.0 << false << QColor();
        QTest::newRow("only a sign") << "-" << 1.0 << false << QColor();
        QTest::newRow("whitespace is not trimmed") << " #fff" << 1.0 << false << QColor();
        QTest::newRow("not hex") << "#ggg" << 1.0 << false << QColor();
        QTest::newRow("name") << "red" << 1.0 << false << QColor();
        // Only ASCII hex digits count, so Arabic-Indic digits fail.
        QTest::newRow("non-ASCII digits") << "#١٢٣" << 1.0 << false << QColor();
    }

    void fromHex()
    {
        QFETCH(QString, text);
        QFETCH(double, alpha);
        QFETCH(bool, valid);
        QFETCH(QColor, expected);
        const auto color = Color::fromHex(text, alpha);
        // Invalid input yields an empty optional. The colour is compared only when one is
        // expected, as packed 8-bit RGBA.
        QCOMPARE(color.has_value(), valid);
        if (valid)
            QCOMPARE(color->rgba(), expected.rgba());
    }

    void fromRGB255_data()
    {
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<bool>("valid");
        QTest::newRow("bounds") << 0 << 255 << 128 << true;
        // Each channel must lie in 0..255; one step past either end on any channel is rejected.
        QTest::newRow("red 256") << 256 << 0 << 0 << false;
        QTest::newRow("red -1") << -1 << 0 << 0 << false;
        QTest::newRow("green 256") << 0 << 256 << 0 << false;
        QTest::newRow("blue -1") << 0 << 0 << -1 << false;
    }

    void fromRGB255()
    {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(bool, valid);
        const auto color = Color::fromRGB255(red, green, blue, 0.25);
        QCOMPARE(color.has_value(), valid);
        if (valid) {
            // An alpha of 0.25 × 255 = 63.75 is stored as 64.
            QCOMPARE(color->rgba(), QColor(red, green, blue, 64).rgba());
        }
    }

    // Captions of lesser weight are muted, yet read at WCAG AA (4.5:1) on their window.
    void secondaryTextReads_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("window");
        QTest::newRow("light") << QColor(Qt::black) << QColor("#ececec");
        QTest::newRow("light, grey text") << QColor("#505050") << QColor("#efefef");
        QTest::newRow("dark") << QColor("#f0f0f0") << QColor("#353535");
        QTest::newRow("mid grey window") << QColor(Qt::white) << QColor("#777777");
    }

    void secondaryTextReads()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, window);
        QPalette palette;
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Window, window);
        const QColor muted = Color::secondaryText(palette);
        // On failure, the muted colour's name is printed to show which shade missed 4.5:1.
        QVERIFY2(Color::contrastRatio(muted, window) >= 4.5, qPrintable(muted.name()));
        // The muted colour must differ from the window text, so returning the text colour
        // unchanged cannot pass.
        QVERIFY(muted != text);
    }

    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        // The ratio is (L1 + 0.05) / (L2 + 0.05) with the lighter luminance on top. Black on white
        // gives 1.05 / 0.05 = 21, and two equal colours give 1.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same") << QColor("#f4d7ff") << QColor("#f4d7ff") << 1.0;
        QTest::newRow("grey caption") << QColor("#bebebe") << QColor("#ececec") << 1.57;
        // Passing the lighter colour first still yields 4.54, because the formula always puts the
        // lighter luminance on top.
        QTest::newRow("order") << QColor(Qt::white) << QColor("#767676") << 4.54;
    }

    void contrastRatio()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        // The expected ratios are given to two decimals, so any difference under 0.01 passes.
        QVERIFY(std::abs(Color::contrastRatio(first, second) - ratio) < 0.01);
    }
};

QTEST_GUILESS_MAIN(tst_Color)
#include "tst_Color.moc"
