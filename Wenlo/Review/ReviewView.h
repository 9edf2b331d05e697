#pragma once

// Review: a strip of tab buttons (each with its count) above the list of the
// open tab. The inbox of waiting drafts is the drafts tab's list.

#include "Common/Environment.h"
#include "WenloKit/Guidance/SidebarItem.h"

#include <QWidget>

namespace wenlo {

class ReviewView : public QWidget
{
    Q_OBJECT
public:
    ReviewView(Environment environment, ReviewTab tab, QWidget *parent = nullptr);

    ReviewTab tab() const { return m_tab; }

private:
    Environment m_env;
    ReviewTab m_tab;
};

} // namespace wenlo
