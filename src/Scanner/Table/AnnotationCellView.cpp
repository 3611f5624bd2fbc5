// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnnotationCellView.h"

#include "Scanner/Records/WifiListFilterModel.h"

namespace Linkpace {

// Each call replaces m_editor and m_record, so only the most recently opened editor is tracked.
// The record is looked up through m_rows now, while the index still names the row that was opened.
QWidget *AnnotationCellView::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &index) const
{
    auto *field = new AnnotationTextfield(parent);
    field->setFrame(false);
    connect(field, &AnnotationTextfield::annotationTextfieldDidBeginEditing, this,
            &AnnotationCellView::annotationTextfieldDidBeginEditing);
    m_editor = field;
    m_record = m_rows->recordAt(index.row());
    connect(field, &QObject::destroyed, this, [this](QObject *gone) {
        // A later editor may already have taken the place of this one. Compared as objects: a
        // widget being destroyed is no text field any more.
        if (m_editor.isNull() || m_editor.data() == gone)
            Q_EMIT const_cast<AnnotationCellView *>(this)->editorGone();
    });
    return field;
}

void AnnotationCellView::setModelData(QWidget *editor, QAbstractItemModel *,
                                      const QModelIndex &) const
{
    // Only the tracked editor's text is stored; an older editor's commit is ignored. The model and
    // index passed in go unused because the row may have moved since the editor opened.
    if (editor == m_editor.data())
        store(openEditor()->text());
}

void AnnotationCellView::storeOpenNote()
{
    if (m_editor)
        store(openEditor()->text());
}

void AnnotationCellView::store(const QString &note) const
{
    // If the record has already been freed, the note is dropped.
    const std::shared_ptr<WifiDetailResult> record = m_record.lock();
    if (!record)
        return;
    WifiListModel *model = m_rows->listModel();
    // A negative row means the list model no longer holds the record, so the note is set on the
    // record directly. Otherwise it goes through setData on the annotations column.
    const int row = model->rowOf(record.get());
    if (row < 0)
        record->setAnnotations(note);
    else
        model->setData(model->index(row, WifiListModel::annotationsColumn), note, Qt::EditRole);
}

} // namespace Linkpace
