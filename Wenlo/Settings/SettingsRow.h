#pragma once

// The two-line row of the Members and AI tabs: a main line over a second
// line in the caption style and the secondary tone, a flexible space, then
// the row's own controls.

#include <QWidget>

#include <initializer_list>

class QHBoxLayout;
class QLabel;

namespace wenlo {

class SettingsRow : public QWidget
{
    Q_OBJECT
public:
    SettingsRow(const QString &title, const QString &detail, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // An empty detail hides the second line.
    void setDetail(const QString &detail);
    QLabel *titleLabel() const { return m_title; }
    QLabel *detailLabel() const { return m_detail; }

    // Adds controls at the trailing end, in order.
    void addTrailing(std::initializer_list<QWidget *> widgets);

private:
    QLabel *m_title;
    QLabel *m_detail;
    QHBoxLayout *m_layout;
};

} // namespace wenlo
