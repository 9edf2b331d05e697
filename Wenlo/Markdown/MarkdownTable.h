#pragma once

// A table of a rendered reply, inserted into the reply's text document: a
// header row, thin separators, and a card behind it that the reply's view
// paints. A column whose cells are all short keeps its natural width; a
// column whose body cells all start like numbers is aligned to the trailing
// edge. Cells are inline Markdown with clickable links, selectable across
// cells.

#include <QList>
#include <QPalette>
#include <QStringList>
#include <QTextCharFormat>

class QTextCursor;
class QTextTable;

namespace wenlo {

class MarkdownTable
{
public:
    // The corner radius of the card behind a table.
    static constexpr qreal cornerRadius = 10;

    // Every cell of column `column` (header included) has at most 14
    // characters; a column without cells fits.
    static bool columnFits(qsizetype column, const QStringList &header, const QList<QStringList> &rows);
    // Every non-empty body cell of the column starts with a numeric character
    // or a minus sign; a column without such cells is not numeric.
    static bool isNumericColumn(qsizetype column, const QList<QStringList> &rows);
    // Some header column does not fit, so the table takes the full width.
    static bool stretches(const QStringList &header, const QList<QStringList> &rows);

    // Inserts the table at the cursor, body cells in `body`. A fitting
    // column keeps its natural width and never wraps; the others share what
    // is left and wrap. The cursor ends in the table's last cell. Null when
    // there is no column.
    static QTextTable *insert(QTextCursor &cursor, const QStringList &header, const QList<QStringList> &rows,
        const QTextCharFormat &body, const QPalette &palette);
};

} // namespace wenlo
