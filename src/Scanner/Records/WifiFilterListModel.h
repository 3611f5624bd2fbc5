// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilterListItem.h"

namespace Linkpace {

// One group of the sidebar: its localised caption and its distinct values in display order.
// Made once with its caption; a regrouping replaces only the children. Main thread only.
class WifiFilterListModel
{
public:
    explicit WifiFilterListModel(QString name) : m_name(std::move(name)) { }

    const QString &name() const { return m_name; }
    const FilterListItems &children() const { return m_children; }
    void setChildren(FilterListItems children) { m_children = std::move(children); }

private:
    QString m_name;
    FilterListItems m_children;
};

} // namespace Linkpace
