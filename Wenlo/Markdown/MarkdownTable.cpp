/*
 * Builds a QTextTable from a header and body rows whose cells are Markdown source. insert() first
 * judges each column from its cells, whether it is short enough to stay unwrapped and whether it
 * holds numbers, then sets the column widths, creates the table and fills the cells through
 * insertMarkdown(). Both judgements use the source with its markup, so a cell "**12**" does not
 * start like a number.
 */
#include "Markdown/MarkdownTable.h"

#include "Markdown/MarkdownStyling.h"
#include "Common/Brand.h"
#include "WenloKit/Support/Text.h"

#include <QTextCursor>
#include <QTextTable>

#include <cmath>

namespace wenlo {

namespace {

constexpr qsizetype fittingCharacters = 14;

bool startsLikeNumber(const QString &text)
{
    // Reads the first code point, not the first QChar, so a digit stored as a surrogate pair is
    // judged whole. Empty text yields 0, which is no number. "½" and "Ⅳ" count, "$5" does not.
    const char32_t first = QStringView(text).toUcs4().value(0);
    return QChar::isDigit(first) || QChar::category(first) == QChar::Number_Letter
        || QChar::category(first) == QChar::Number_Other || first == U'-' || first == U'\u2212';
}

} // namespace

bool MarkdownTable::columnFits(qsizetype column, const QStringList &header, const QList<QStringList> &rows)
{
    // A row too short to reach the column does not count against it. 14 characters still fit, 15
    // do not.
    if (column < header.size() && characterCount(header.at(column)) > fittingCharacters)
        return false;
    return std::all_of(rows.begin(), rows.end(), [column](const QStringList &row) {
        return column >= row.size() || characterCount(row.at(column)) <= fittingCharacters;
    });
}

bool MarkdownTable::isNumericColumn(qsizetype column, const QList<QStringList> &rows)
{
    // Set by the first non-empty numeric cell, so a column of empty cells alone stays
    // left-aligned.
    bool any = false;
    for (const QStringList &row : rows) {
        if (column >= row.size() || row.at(column).isEmpty())
            continue;
        if (!startsLikeNumber(row.at(column)))
            return false;
        any = true;
    }
    return any;
}

bool MarkdownTable::stretches(const QStringList &header, const QList<QStringList> &rows)
{
    for (qsizetype c = 0; c < header.size(); ++c) {
        if (!columnFits(c, header, rows))
            return true;
    }
    return false;
}

QTextTable *MarkdownTable::insert(QTextCursor &cursor, const QStringList &header, const QList<QStringList> &rows,
    const QTextCharFormat &body, const QPalette &palette)
{
    // The longest row sets the column count: a header of two and a row of three give three
    // columns.
    qsizetype columns = header.size();
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    if (columns == 0)
        return nullptr;
    QList<bool> numeric, fits;
    for (qsizetype c = 0; c < columns; ++c) {
        numeric.append(isNumericColumn(c, rows));
        fits.append(columnFits(c, header, rows));
    }

    QTextTableFormat tableFormat;
    tableFormat.setBorderCollapse(true);
    tableFormat.setBorder(0);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(0);
    tableFormat.setMargin(0);
    // The card's border stands one pixel inside the table's edge.
    tableFormat.setPadding(1);
    // A fitting column's cells never wrap, so the smallest width it can have
    // is its natural one: a fixed width of nothing gives it exactly that,
    // and leaves the spare width to the columns that wrap.
    QList<QTextLength> widths;
    for (qsizetype c = 0; c < columns; ++c)
        widths.append(fits.at(c) ? QTextLength(QTextLength::FixedLength, 0) : QTextLength(QTextLength::VariableLength, 0));
    tableFormat.setColumnWidthConstraints(widths);
    if (stretches(header, rows))
        tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));

    QTextTable *table = cursor.insertTable(int(rows.size()) + 1, int(columns), tableFormat);

    const QColor separator = foreground(Foreground::quaternary, palette);
    QColor faint = separator;
    faint.setAlphaF(separator.alphaF() * 0.5);
    QTextCharFormat headerFormat;
    headerFormat.setFont(brandFont(TextStyle::callout, QFont::DemiBold), QTextCharFormat::FontPropertiesAll);
    headerFormat.setForeground(foreground(Foreground::secondary, palette));
    QTextCharFormat bodyFormat = body;
    bodyFormat.setForeground(palette.color(QPalette::Text));

    auto fillCell = [&](int row, int column, const QString &markdown, const QTextCharFormat &base) {
        QTextTableCell cell = table->cellAt(row, column);
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setTopPadding(7);
        format.setBottomPadding(7);
        format.setLeftPadding(12);
        format.setRightPadding(12);
        // The line belongs to the right-hand cell, so three columns get two lines and the outer
        // edge none.
        if (column >= 1) {
            format.setLeftBorder(1);
            format.setLeftBorderBrush(separator);
            format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        }
        // The header draws the line under itself, so row 1 draws none on top; rows from 2 on draw
        // a faint one above themselves. A header without body rows has no line.
        if (row == 0 && !rows.isEmpty()) {
            format.setBottomBorder(1);
            format.setBottomBorderBrush(separator);
            format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        } else if (row >= 2) {
            format.setTopBorder(1);
            format.setTopBorderBrush(faint);
            format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        }
        cell.setFormat(format);
        QTextCursor at = cell.firstCursorPosition();
        QTextBlockFormat block;
        // AlignAbsolute keeps left and right as they are in a right-to-left layout.
        block.setAlignment(numeric.at(column) ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft | Qt::AlignAbsolute);
        // A fitting column neither wraps nor shrinks.
        block.setNonBreakableLines(fits.at(column));
        // Set before the text goes in: inline rendering changes no paragraph formats, so this one
        // lasts.
        at.setBlockFormat(block);
        insertMarkdown(at, markdown, base, palette, MarkdownRendering::inlineOnly);
    };
    for (qsizetype c = 0; c < header.size(); ++c)
        fillCell(0, int(c), header.at(c), headerFormat);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c)
            fillCell(int(r) + 1, int(c), row.at(c), bodyFormat);
    }
    // The cursor is still inside the table, so a caller must move past it before adding text that
    // belongs after the table.
    cursor = table->lastCursorPosition();
    return table;
}

} // namespace wenlo
