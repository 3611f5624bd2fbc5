// SPDX-License-Identifier: GPL-3.0-or-later
#include "Basics/DateStrings.h"
#include "Basics/LPUUID.h"
#include "Basics/Limit.h"
#include "Basics/NsRange.h"
#include "Basics/Saturating.h"
#include "Basics/VersionNumber.h"
#include "Platform/UserDefaults.h"

#include <QFile>
#include <QSettings>
#include <QTest>

using namespace Linkpace;

class tst_OfferedHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dates()
    {
        // Hour, minute and second are single digits, so the expected strings show zero padding in
        // the time and none in the short date.
        const QDateTime date(QDate(2026, 3, 9), QTime(7, 5, 3));
        QCOMPARE(toTimeString(date), "07:05:03");
        // toDateString is expected to follow the default locale; pinning US English makes the
        // short form month/day/two-digit year.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(toDateString(date), "3/9/26");
    }

    void userIdIsWrittenAtOnce()
    {
        // The QSettings below reads the same file from disk, so the test expects setLPUUID to have
        // stored the value before it returns.
        setLPUUID(QStringLiteral("4B1C5C4E-3F0A-4C5B-9C39-0A4C1E2D3F40"));
        // Another reader of the file sees it without any further synchronising.
        QSettings file(UserDefaults::standard().fileName(), QSettings::IniFormat);
        QCOMPARE(file.value("UUID").toString(), "4B1C5C4E-3F0A-4C5B-9C39-0A4C1E2D3F40");
        QCOMPARE(LPUUID(), "4B1C5C4E-3F0A-4C5B-9C39-0A4C1E2D3F40");
        // Passing nullopt removes the id, and LPUUID then reads as nullopt rather than as an empty
        // string.
        setLPUUID(std::nullopt);
        QCOMPARE(LPUUID(), std::nullopt);
    }

    void limits()
    {
        // limit(value, low, high) clamps: 5 becomes 3, -1 becomes 0, and values inside the bounds
        // pass unchanged.
        QCOMPARE(limit(5, 0, 3), 3);
        QCOMPARE(limit(-1, 0, 3), 0);
        QCOMPARE(limit(2, 0, 3), 2);
        QCOMPARE(limit(0.5, 0.0, 1.0), 0.5);
    }

    void countersSaturate()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        // Results clamp at the qint64 bounds: max + min is exactly -1 with no clamping, 2 * (max /
        // 2 + 1) is max + 1 and clamps to max, and -2 * min overflows upward to max.
        QCOMPARE(saturatingAdd(41, 1), 42);
        QCOMPARE(saturatingAdd(max, 1), max);
        QCOMPARE(saturatingAdd(min, -1), min);
        QCOMPARE(saturatingAdd(max, min), -1);
        QCOMPARE(saturatingMultiply(2, 21), 42);
        QCOMPARE(saturatingMultiply(2, max / 2 + 1), max);
        QCOMPARE(saturatingMultiply(2, min), min);
        QCOMPARE(saturatingMultiply(-2, min), max);
        QCOMPARE(saturatingMultiply(-2, max), min);
    }

    void ranges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // from and to count user-perceived characters, while the expected range is a UTF-16
        // location and length; nullopt means no range.
        QTest::addColumn<std::optional<NSRange>>("range");
        QTest::newRow("ASCII") << "hello" << 1 << 3 << std::optional(NSRange {1, 2});
        // The emoji takes two code units, so character 1 starts at 2; two regional indicators form
        // one flag of four units, and e with a combining accent is one character of two units.
        QTest::newRow("after an emoji")
            << "\U0001F600ab" << 1 << 2 << std::optional(NSRange {2, 1});
        QTest::newRow("a flag is one character")
            << "\U0001F1E9\U0001F1EAx" << 0 << 1 << std::optional(NSRange {0, 4});
        QTest::newRow("combining mark") << "e\u0301!" << 1 << 2 << std::optional(NSRange {2, 1});
        QTest::newRow("whole text") << "ab" << 0 << 2 << std::optional(NSRange {0, 2});
        // An end past the last character, or an end before the start, gives nullopt.
        QTest::newRow("past the end") << "ab" << 0 << 3 << std::optional<NSRange>();
        QTest::newRow("reversed") << "ab" << 2 << 1 << std::optional<NSRange>();
    }

    void ranges()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(std::optional<NSRange>, range);
        QCOMPARE(nsRange(text, from, to), range);
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QVersionNumber>("version");
        QTest::addColumn<int>("number");
        // The expected number is the segments' decimal digits written in sequence: 10, 15, 7 gives
        // 10157; 11, 0, 1 gives 1101; a lone 6 takes zeros for the missing segments, giving 600.
        // Negatives and results too big for int give 0.
        QTest::newRow("10.15.7") << QVersionNumber(10, 15, 7) << 10157;
        QTest::newRow("11.0.1") << QVersionNumber(11, 0, 1) << 1101;
        QTest::newRow("missing segments") << QVersionNumber(6) << 600;
        QTest::newRow("negative") << QVersionNumber(-1, -1, -1) << 0;
        QTest::newRow("overflow") << QVersionNumber(99999, 99999, 99999) << 0;
    }

    void versionNumbers()
    {
        QFETCH(QVersionNumber, version);
        QFETCH(int, number);
        QCOMPARE(versionNumber(version), number);
    }
};

QTEST_GUILESS_MAIN(tst_OfferedHelpers)
#include "tst_OfferedHelpers.moc"
