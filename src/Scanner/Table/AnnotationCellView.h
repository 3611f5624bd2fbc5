// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AnnotationTextfield.h"

#include "Scanner/Records/WifiDetailResult.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <memory>

namespace Linkpace {

class WifiListFilterModel;

// A network's note, edited in an AnnotationTextfield. The note always lands on the record whose
// row was opened for editing, wherever filters and sorting have moved or hidden that row since.
class AnnotationCellView final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // `rows` maps the view's rows to records.
    explicit AnnotationCellView(WifiListFilterModel *rows, QObject *parent = nullptr)
        : QStyledItemDelegate(parent), m_rows(rows)
    { }

    AnnotationTextfield *openEditor() const
    {
        return static_cast<AnnotationTextfield *>(m_editor.data());
    }
    // Writes the open editor's text to its record; nothing when no editor is open.
    void storeOpenNote();

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

Q_SIGNALS:
    // An editor took the focus.
    void annotationTextfieldDidBeginEditing();
    // The open editor went away, whether editing ended or its row was filtered out.
    void editorGone();

private:
    void store(const QString &note) const;

    WifiListFilterModel *m_rows;
    mutable QPointer<QObject> m_editor; // an AnnotationTextfield while it lives
    mutable std::weak_ptr<WifiDetailResult> m_record;
};

} // namespace Linkpace
