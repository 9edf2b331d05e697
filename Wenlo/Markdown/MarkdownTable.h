#pragma once

// A table of a rendered reply: a header row, thin separators, a card behind.
// A column whose cells are all short keeps its natural width; a column whose
// body cells all start like numbers is aligned to the trailing edge. Cells
// are inline Markdown with clickable links, selectable across cells.

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace wenlo {

class RichTextView;

class MarkdownTable : public QWidget
{
    Q_OBJECT
public:
    explicit MarkdownTable(QWidget *parent = nullptr);

    void setTable(const QStringList &header, const QList<QStringList> &rows);
    RichTextView *textView() const { return m_text; }

    // Every cell of column `column` (header included) has at most 14
    // characters; a column without cells fits.
    static bool columnFits(qsizetype column, const QStringList &header, const QList<QStringList> &rows);
    // Every non-empty body cell of the column starts with a numeric character
    // or a minus sign; a column without such cells is not numeric.
    static bool isNumericColumn(qsizetype column, const QList<QStringList> &rows);
    // Some header column does not fit, so the table takes the full width.
    static bool stretches(const QStringList &header, const QList<QStringList> &rows);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void linkActivated(const QUrl &url);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void render();

    RichTextView *m_text;
    QStringList m_header;
    QList<QStringList> m_rows;
};

} // namespace wenlo
