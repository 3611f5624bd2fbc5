// SPDX-License-Identifier: GPL-3.0-or-later
#include "Http/ZeroBytes.h"

#include <QTest>

using namespace Linkpace;

// Each row asks ZeroBytes::view for a size and checks the result's length and content; the last
// row goes one byte past kMaxSize.
class tst_ZeroBytes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewIsZeroFilled_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("7 MiB") << qsizetype(7 * 1048576);
        QTest::newRow("largest view") << ZeroBytes::kMaxSize;
        QTest::newRow("larger: filled") << ZeroBytes::kMaxSize + 1;
    }

    void viewIsZeroFilled()
    {
        QFETCH(qsizetype, size);
        const QByteArray bytes = ZeroBytes::view(size);
        QCOMPARE(bytes.size(), size);
        // A zero-byte count equal to the size means every byte is zero; for the empty row both are
        // 0.
        QCOMPARE(bytes.count('\0'), size);
    }

    void viewsShareOneRegion()
    {
        // Two views of different sizes start at the same address, so both read from one shared
        // region.
        QCOMPARE(ZeroBytes::view(32768).constData(), ZeroBytes::view(1048576).constData());
    }
};

QTEST_GUILESS_MAIN(tst_ZeroBytes)
#include "tst_ZeroBytes.moc"
