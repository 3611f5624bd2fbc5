// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLabel>
#include <QTest>

// Checks that a value label shows `bare` as a label of its kind with exactly that text would: as
// high as `caption` (the label naming the value, in the same font family), and its text drawn at
// the same place. Outside text carries invisible marks that must not move or grow it.
inline void compareWithBareText(QLabel *value, QLabel *caption, const QString &bare)
{
    QVERIFY(value);
    QVERIFY(caption);
    QCOMPARE(value->sizeHint().height(), caption->sizeHint().height());
    QLabel reference(bare);
    reference.setFont(value->font());
    reference.setPalette(value->palette());
    reference.setTextFormat(value->textFormat());
    reference.setTextInteractionFlags(value->textInteractionFlags());
    reference.setAlignment(value->alignment());
    reference.setMargin(value->margin());
    reference.setIndent(value->indent());
    reference.resize(value->size());
    const auto picture = [](QWidget *label) {
        return label->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCOMPARE(picture(value), picture(&reference));
}
