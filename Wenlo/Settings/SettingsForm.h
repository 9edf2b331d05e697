#pragma once

// The grouped form of the settings tabs: sections down a scrolling page, each
// with an optional header, its rows on a card divided by hairlines, and an
// optional footer under the card.

#include <QScrollArea>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace wenlo {

class SettingsSection : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSection(const QString &header = {}, const QString &footer = {}, QWidget *parent = nullptr);

    // An empty text hides the header or the footer.
    void setHeader(const QString &header);
    void setFooter(const QString &footer);
    QLabel *headerLabel() const { return m_header; }
    QLabel *footerLabel() const { return m_footer; }

    // Rows go on the card in the order added; a section without rows shows no card.
    void addRow(QWidget *row);
    void clearRows();
    int rowCount() const { return int(m_rows.size()); }
    const QList<QWidget *> &rows() const { return m_rows; }

private:
    QLabel *m_header;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
    QLabel *m_footer;
    QList<QWidget *> m_rows;
};

// The red line in which a tab or sheet tells what went wrong; shows data, so
// plain text.
QLabel *makeSettingsErrorLine(QWidget *parent, const char *objectName);

class SettingsForm : public QScrollArea
{
    Q_OBJECT
public:
    explicit SettingsForm(QWidget *parent = nullptr);

    // Sections stand in the order added, above a flexible space.
    void addSection(SettingsSection *section);
    // Any widget in the flow of sections (a group of sections rebuilt as one).
    void addWidget(QWidget *widget);

private:
    QVBoxLayout *m_layout;
};

} // namespace wenlo
