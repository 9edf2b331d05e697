#pragma once

// The grouped form of the settings tabs: sections of rows on a card, each
// with an optional header above and footer below, in a column that scrolls
// when the pane is too short for it.

#include <QScrollArea>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace wenlo {

// The card of a section: its rows one under the other, a hairline between
// two visible rows.
class FormCard : public QWidget
{
    Q_OBJECT
public:
    explicit FormCard(QWidget *parent = nullptr);
    void insertRow(int index, QWidget *row);
    int rowCount() const;
    void clear();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVBoxLayout *m_layout;
};

class FormSection : public QWidget
{
    Q_OBJECT
public:
    // An empty header or footer is not shown.
    explicit FormSection(const QString &header = {}, const QString &footer = {}, QWidget *parent = nullptr);

    // Adds a row at the end of the card, or at `index`.
    QWidget *addRow(QWidget *row, int index = -1);
    // A row of `label` at the leading side and `value` at the trailing side.
    QWidget *addLabeledRow(const QString &label, QWidget *value, int index = -1);
    // Takes a row out of the card and deletes it later.
    static void removeRow(QWidget *row);
    // Removes every row; a section without rows shows no card.
    void clearRows();

    void setHeader(const QString &text);
    void setFooter(const QString &text);
    QLabel *headerLabel() const { return m_header; }
    QLabel *footerLabel() const { return m_footer; }
    FormCard *card() const { return m_card; }

private:
    QLabel *m_header;
    FormCard *m_card;
    QLabel *m_footer;
};

class SettingsForm : public QScrollArea
{
    Q_OBJECT
public:
    explicit SettingsForm(QWidget *parent = nullptr);
    FormSection *addSection(const QString &header = {}, const QString &footer = {});
    void addSection(FormSection *section);
    // Anything else in the column, such as a note in place of sections.
    void addWidget(QWidget *widget);

private:
    QVBoxLayout *m_column;
};

// The value of a labelled row: plain text in the secondary tone.
QLabel *makeValueLabel(const QString &text = {}, QWidget *parent = nullptr);
// The red line in which a tab or sheet tells what went wrong, hidden until
// it has a text; it shows data, so plain text.
QLabel *makeSettingsErrorLine(QWidget *parent, const char *objectName);
// Shows a button's title, or a label's text, in the red of destructive
// actions and errors, for light and dark alike.
void setDestructive(QWidget *widget);

} // namespace wenlo
