#pragma once

// One stored field value, read-only, shown by the value's shape and the
// field's kind: Markdown for long text, links for addresses, a day in words,
// bullet lines, a Do and Don't grid, metric definitions and triggers in
// words. Links open through the shell's link opener.
//
// FlowLayout lives here too: widgets left to right at their own sizes, in
// rows like words in a paragraph.

#include "Common/Environment.h"
#include "WenloKit/Domain/EntityType.h"

#include <QLayout>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace wenlo {

class RoutineTrigger;

class FieldValueView : public QWidget
{
    Q_OBJECT
public:
    FieldValueView(Environment environment, FieldValue value, FieldKind kind, QWidget *parent = nullptr);

    const FieldValue &value() const { return m_value; }
    FieldKind kind() const { return m_kind; }
    // Rebuilds the content when either differs.
    void setValue(FieldValue value, FieldKind kind);

    // The link a web address shows as: http and https addresses as typed,
    // nothing else.
    static std::optional<QUrl> webLink(const QString &text);
    // The mailto: or tel: link of an address; the text is the link's path,
    // so nothing in it can add a query or headers.
    static std::optional<QUrl> addressLink(const QString &scheme, const QString &text);
    // A number in the locale's decimal style.
    static QString numberText(double value);
    // A trigger in words; keys such as purchase_order read "purchase order".
    static QString triggerWords(const RoutineTrigger &trigger);

private:
    void rebuild();
    QWidget *makeText(const QString &text, FieldKind kind);
    QWidget *makeLink(const QString &title, const QUrl &url);

    Environment m_env;
    FieldValue m_value;
    FieldKind m_kind;
    QWidget *m_content = nullptr;
};

// The heading over a column of examples: "Do" with a checkmark in green, or
// "Don't" with an x in red, in the caption font, semibold.
QWidget *makeExampleHeading(bool positive, QWidget *parent);

// Rows of widgets at their preferred sizes. A widget that does not fit after
// another starts a new row; one wider than the row stands alone and reaches
// past the edge rather than being squeezed. Rows are aligned left, centred or
// right; children sit at the top of their row. Hidden widgets take no place.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(int spacing, Qt::Alignment rowAlignment = Qt::AlignLeft, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // The size the layout asks for when offered `width` (none: unbounded).
    QSize sizeThatFits(std::optional<int> width) const;

    // Removes and deletes every widget.
    void clear();

private:
    struct Row {
        QList<QLayoutItem *> items;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows(std::optional<int> maxWidth) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
    Qt::Alignment m_rowAlignment;
};

} // namespace wenlo
