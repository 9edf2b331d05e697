/*
 * Checks the widget that shows one field's change as a label, a badge and boxes for the old and
 * the new value, in a full and a compact form. A change is built in memory from a kind and two
 * optional values, handed to a view, and read back through the view's accessors and named child
 * labels. The table test crosses both forms with four combinations of kind and values; the others
 * cover text sizes and padding, literal labels, a switch of appearance, and pictures.
 */
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/ReviewRow.h"
#include "Entries/FieldChangeView.h"
#include "Entries/FieldValueView.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;

// Both types travel through the data table as variants, so the meta-type system has to know them
// for addColumn and QFETCH.
Q_DECLARE_METATYPE(FieldChange::Kind)
Q_DECLARE_METATYPE(std::optional<FieldValue>)

namespace {

// The kind and the two values are set independently and nothing here makes them agree, which lets
// a row pair modified with an empty after side. The key stays the same whatever label is passed.
FieldChange change(FieldChange::Kind kind, std::optional<FieldValue> before, std::optional<FieldValue> after,
    FieldKind fieldKind = FieldKind::text, QString label = QStringLiteral("Segment"))
{
    FieldChange c;
    c.definition.key = QStringLiteral("segment");
    c.definition.label = std::move(label);
    c.definition.kind = fieldKind;
    c.kind = kind;
    c.before = std::move(before);
    c.after = std::move(after);
    return c;
}

std::optional<FieldValue> text(const char *value)
{
    return FieldValue::text(QString::fromUtf8(value));
}

// What a box shows: its value's text, or the placeholder in brackets.
QString shown(const FieldValueBox *box)
{
    if (!box)
        return QStringLiteral("none");
    // The placeholder is tested first, so valueView() is only used on a box without one. The
    // brackets keep the two apart: a placeholder reads [Removed], while a value with that text
    // would read Removed.
    if (QLabel *placeholder = box->placeholderLabel())
        return QStringLiteral("[") + placeholder->text() + QStringLiteral("]");
    return box->valueView()->findChild<QLabel *>(QStringLiteral("fieldText"))->text();
}

} // namespace

class TestFieldChangeView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    // Which boxes show, what they hold and how, follow whether each side
    // is set; the badge follows the kind alone.
    void boxesFollowTheValues_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<FieldChange::Kind>("kind");
        QTest::addColumn<std::optional<FieldValue>>("before");
        QTest::addColumn<std::optional<FieldValue>>("after");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("beforeShown");
        QTest::addColumn<bool>("struck");
        QTest::addColumn<QString>("afterShown");
        using K = FieldChange::Kind;
        // QTest checks each cell against its column's type, so the empty side is a typed optional
        // rather than std::nullopt. String literals are accepted for the QString columns because
        // QTest converts them.
        const std::optional<FieldValue> none;
        QTest::newRow("full, added") << false << K::added << none << text("Enterprise") << "New"
                                     << "[Not set]" << false << "Enterprise";
        QTest::newRow("full, removed") << false << K::removed << text("Enterprise") << none << "Removed"
                                       << "Enterprise" << false << "[Removed]";
        QTest::newRow("full, modified") << false << K::modified << text("Enterprise") << text("Public sector")
                                        << "Changed" << "Enterprise" << false << "Public sector";
        // The kind says modified but there is no new value: the badge still reads Changed, while
        // the after box shows [Removed] as it does for a removal.
        QTest::newRow("full, changed but nothing after") << false << K::modified << text("Enterprise") << none
                                                         << "Changed" << "Enterprise" << false << "[Removed]";
        // Compact leaves out the before box when there is no old value, where the full form shows
        // [Not set].
        QTest::newRow("compact, added") << true << K::added << none << text("Enterprise") << "New"
                                        << "none" << false << "Enterprise";
        // The strike-through needs both the compact form and an empty after side. The same change
        // in full expects false, and so does compact with a new value.
        QTest::newRow("compact, removed") << true << K::removed << text("Enterprise") << none << "Removed"
                                          << "Enterprise" << true << "[Removed]";
        QTest::newRow("compact, modified") << true << K::modified << text("Enterprise") << text("Public sector")
                                           << "Changed" << "Enterprise" << false << "Public sector";
        QTest::newRow("compact, changed but nothing after") << true << K::modified << text("Enterprise") << none
                                                            << "Changed" << "Enterprise" << true << "[Removed]";
    }
    void boxesFollowTheValues()
    {
        QFETCH(bool, compact);
        QFETCH(FieldChange::Kind, kind);
        QFETCH(std::optional<FieldValue>, before);
        QFETCH(std::optional<FieldValue>, after);
        QFETCH(QString, badge);
        QFETCH(QString, beforeShown);
        QFETCH(bool, struck);
        QFETCH(QString, afterShown);
        FieldChangeView view(Environment(), change(kind, before, after), compact);
        view.resize(520, 300);
        view.show();
        QCOMPARE(view.badge()->text(), badge);
        QCOMPARE(shown(view.beforeBox()), beforeShown);
        QCOMPARE(shown(view.afterBox()), afterShown);
        // The proposed side lies on the highlight, the old side never does.
        QVERIFY(view.afterBox()->isHighlighted());
        // The box is null in the compact added row, so the struck cell of that row is not
        // compared.
        if (FieldValueBox *old = view.beforeBox()) {
            QVERIFY(!old->isHighlighted());
            QCOMPARE(old->font().strikeOut(), struck);
            // A value in the secondary level; a placeholder stays tertiary.
            if (before)
                QCOMPARE(old->valueView()->findChild<QLabel *>()->palette().color(QPalette::WindowText),
                    foreground(Foreground::secondary, view.palette()));
        }
        QVERIFY(!view.afterBox()->font().strikeOut());
        // Looks at whichever sides hold a placeholder, for example the after box of a removal; the
        // null test covers the before box that compact can leave out.
        for (FieldValueBox *box : {view.beforeBox(), view.afterBox()}) {
            if (box && box->placeholderLabel()) {
                QVERIFY(box->placeholderLabel()->font().italic());
                QCOMPARE(box->placeholderLabel()->foregroundRole(), foregroundRole(Foreground::tertiary));
            }
        }
        // The headers belong to the full form only.
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("nowHeader")) != nullptr, !compact);
        if (!compact) {
            QCOMPARE(view.findChild<QLabel *>(QStringLiteral("nowHeader"))->text(), QStringLiteral("Now"));
            QCOMPARE(view.findChild<QLabel *>(QStringLiteral("suggestedHeader"))->text(), QStringLiteral("Suggested"));
        }
    }

    void formsDifferInTypeAndPadding()
    {
        // Both forms get the same change, so a difference between them comes from the compact
        // flag.
        const FieldChange c = change(FieldChange::Kind::modified, text("Old"), text("New"));
        FieldChangeView full(Environment(), c, false);
        FieldChangeView compact(Environment(), c, true);
        QCOMPARE(full.label()->font().pixelSize(), textStyleSize(TextStyle::headline));
        QCOMPARE(compact.label()->font().pixelSize(), textStyleSize(TextStyle::subheadline));
        QCOMPARE(compact.label()->font().weight(), QFont::DemiBold);
        QCOMPARE(full.afterBox()->layout()->contentsMargins(), QMargins(10, 10, 10, 10));
        QCOMPARE(compact.afterBox()->layout()->contentsMargins(), QMargins(8, 8, 8, 8));
        // The compact values are in the callout size, down to the value's own text.
        QCOMPARE(compact.afterBox()->valueView()->findChild<QLabel *>()->font().pixelSize(),
            textStyleSize(TextStyle::callout));
    }

    // A label is data: markup and placeholders in it are shown as written.
    void labelIsShownLiterally()
    {
        const QString label = QStringLiteral("<b>Price</b> & %1 Changed");
        FieldChangeView view(Environment(), change(FieldChange::Kind::added, {}, text("12"), FieldKind::text, label), false);
        QCOMPARE(view.label()->text(), label);
        // text() returns the string as it was set even when the label renders it as rich text, so
        // only the format shows that the tags appear as written.
        QCOMPARE(view.label()->textFormat(), Qt::PlainText);
    }

    // The old value follows a switch of appearance in the secondary level.
    void oldValueFollowsTheAppearance()
    {
        QWidget holder;
        auto *layout = new QVBoxLayout(&holder);
        // Adding the view to the layout makes it a child of holder, which then deletes it.
        auto *view = new FieldChangeView(Environment(), change(FieldChange::Kind::modified, text("Old"), text("New")), true);
        layout->addWidget(view);
        holder.show();
        // The view is already built and shown, so the new colour has to reach it without a
        // rebuild; going back to light checks the other direction. The expected colour is worked
        // out from the holder's palette, outside the view under test.
        applyAppearance(Appearance::dark);
        QCOMPARE(view->beforeBox()->palette().color(QPalette::WindowText),
            foreground(Foreground::secondary, holder.palette()));
        applyAppearance(Appearance::light);
        QCOMPARE(view->beforeBox()->palette().color(QPalette::WindowText),
            foreground(Foreground::secondary, holder.palette()));
    }

    void screenshots()
    {
        QWidget page;
        page.setBackgroundRole(QPalette::Window);
        page.setAutoFillBackground(true);
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(28);
        using K = FieldChange::Kind;
        // A modified change with longer texts, an added one with an empty before side and a
        // removed one with an empty after side. The field kind is passed along with the list and
        // the number so that the definition matches the value.
        const QList<FieldChange> changes {
            change(K::modified, text("Enterprise customers in the Nordics, mostly logistics."),
                text("Enterprise and mid-market customers in the Nordics and the Baltics, mostly logistics and "
                     "wholesale, who buy through a reseller or directly.")),
            change(K::added, {}, FieldValue::list({QStringLiteral("Kari Nordmann"), QStringLiteral("Ola Hansen")}),
                FieldKind::list, QStringLiteral("Contacts")),
            change(K::removed, FieldValue::number(42), {}, FieldKind::number, QStringLiteral("Seats")),
        };
        // Each change is drawn twice, three full rows followed by three compact ones, so a single
        // picture compares the forms.
        for (const FieldChange &c : changes)
            column->addWidget(new FieldChangeView(Environment(), c, false, &page));
        for (const FieldChange &c : changes)
            column->addWidget(new FieldChangeView(Environment(), c, true, &page));
        // Takes up the spare height, so the rows are not spread over the whole picture.
        column->addStretch(1);
        test::screenshot(page, QStringLiteral("field-changes"), QSize(640, 1000));
        applyAppearance(Appearance::dark);
        test::screenshot(page, QStringLiteral("field-changes-dark"), QSize(640, 1000));
        // applyAppearance takes no widget, so the setting outlasts this page and has to be put
        // back.
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestFieldChangeView)
#include "tst_field_change_view.moc"
