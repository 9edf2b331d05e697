#include "Appearance.h"

#include "Brand.h"
#include "Symbols.h"
#include "Common/AppText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <QWidget>

namespace wenlo {

QString appearanceKey()
{
    return QStringLiteral("appearance");
}

QString label(Appearance appearance)
{
    switch (appearance) {
    case Appearance::system: return AppText::tr("System default");
    case Appearance::light: return AppText::tr("Light");
    case Appearance::dark: return AppText::tr("Dark");
    }
    return {};
}

Appearance storedAppearance(const QSettings &defaults)
{
    return fromWireName<Appearance>(defaults.value(appearanceKey()).toString()).value_or(Appearance::system);
}

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Fills the roles that carry the hierarchical levels and the accent.
void fillBrandRoles(QPalette &palette)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = palette.color(group, QPalette::WindowText);
        palette.setColor(group, QPalette::PlaceholderText, withAlpha(text, 0.5));
        palette.setColor(group, QPalette::BrightText, withAlpha(text, 0.26));
        const QColor accent = brandColor(BrandColor::accent, palette);
        palette.setColor(group, QPalette::Link, accent);
        palette.setColor(group, QPalette::LinkVisited, accent);
    }
}

} // namespace

QPalette brandPalette(bool dark)
{
    QPalette palette;
    const QColor text = dark ? QColor(0xEDECE8) : QColor(0x1D1D1B);
    const QColor canvas = dark ? QColor(0x141412) : QColor(0xF3F2EE);
    const QColor surface = dark ? QColor(0x1C1C19) : QColor(0xFBFAF8);
    const QColor button = dark ? QColor(0x2A2A27) : QColor(0xFFFFFF);
    const QColor accent = dark ? QColor(0xC04A5D) : QColor(0x7A1F2B);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, canvas);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, surface);
        palette.setColor(group, QPalette::AlternateBase, dark ? QColor(0x222220) : QColor(0xF5F4F0));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, accent);
        palette.setColor(group, QPalette::HighlightedText, QColor(0xFBFAF8));
        palette.setColor(group, QPalette::ToolTipBase, surface);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Light, dark ? QColor(0x3A3935) : QColor(0xFFFFFF));
        palette.setColor(group, QPalette::Midlight, dark ? QColor(0x2E2D29) : QColor(0xEDEBE5));
        palette.setColor(group, QPalette::Mid, dark ? QColor(0x46453F) : QColor(0xC9C6BD));
        palette.setColor(group, QPalette::Dark, dark ? QColor(0x0A0A09) : QColor(0x9D9A90));
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
    }
    // Every role of the disabled group is the appearance's own: a role left
    // out would keep the previous palette's value (a white bevel light
    // under dark text), since a new palette starts from the application's.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = QPalette::ColorRole(role);
        palette.setColor(QPalette::Disabled, colorRole, palette.color(QPalette::Active, colorRole));
    }
    const QColor disabled = withAlpha(text, 0.35);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, withAlpha(accent, 0.5));
    fillBrandRoles(palette);
    return palette;
}

bool systemIsDark()
{
    // Read once, before the first palette of ours replaces the platform's.
    static const bool dark = isDark(QGuiApplication::palette());
    return dark;
}

namespace {

// Where the keyboard stands, ringed by one focus frame laid over the focus
// widget, whatever it is: the style draws no other focus mark. The ring
// shows only while the keyboard moved focus in that window (Tab, Backtab, a
// shortcut: the toolkit marks the window); a click hands the window back to
// the mouse, so a pane or a field clicked into shows none.
class FocusRing final : public QObject
{
public:
    explicit FocusRing(QObject *parent) : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            if (window->testAttribute(Qt::WA_KeyboardFocusChange)) {
                window->setAttribute(Qt::WA_KeyboardFocusChange, false);
                follow(QApplication::focusWidget());
            }
        }
        return false;
    }

private:
    void follow(QWidget *widget)
    {
        const bool ringed = widget && !widget->isWindow() && (widget->focusPolicy() & Qt::TabFocus)
            && widget->window()->windowType() != Qt::Popup
            && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        if (!ringed) {
            if (m_frame) {
                m_frame->setWidget(nullptr);
                m_frame->hide();
            }
            return;
        }
        // The frame lives among the widget's ancestors and goes with them.
        if (!m_frame) {
            m_frame = new QFocusFrame(widget->window());
            m_frame->setObjectName(QStringLiteral("focusRing"));
        }
        m_frame->setWidget(widget);
        m_frame->show();
        m_frame->update();
    }

    QPointer<QFocusFrame> m_frame;
};

// Fusion, with buttons drawn as the brand draws them: a default button is
// prominent (the accent), a flat one is plain (only a tint under the pointer),
// the rest bordered; a borderless tool button is never drawn pressed for
// being checked, since its own symbol shows that (a section header, a
// disclosure row). A button's title takes the widget's foreground role, so
// a secondary or accent button reads as one.
//
// It also keeps every word-wrapped label as tall as its lines at the width
// it really has. A layout asks a label for its height at the layout's own
// width, but a label of a maximum or fixed width, or one aligned within its
// cell, gets a narrower one and wraps into more lines than it was given room
// for; the label's minimum height, kept at its height for its width, makes
// the layout give that room.
class BrandStyle final : public QProxyStyle
{
public:
    BrandStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

    // The extension arrows of menu bars and tool bars come from the symbols:
    // the toolkit draws them from bitmaps, and reading the first bitmap loads
    // every image format plugin, which the menu bar would do before the
    // first frame.
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (pixmap) {
        case SP_ToolBarHorizontalExtensionButton: return symbolIcon(QStringLiteral("chevron.right"));
        case SP_ToolBarVerticalExtensionButton: return symbolIcon(QStringLiteral("chevron.down"));
        default: return QProxyStyle::standardIcon(pixmap, option, widget);
        }
    }

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void polish(QApplication *application) override
    {
        QProxyStyle::polish(application);
        if (!m_focusRing)
            m_focusRing = new FocusRing(this);
    }

    void unpolish(QApplication *application) override
    {
        delete m_focusRing;
        QProxyStyle::unpolish(application);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        switch (hint) {
        case SH_FocusFrame_AboveWidget: return 1;
        case SH_FocusFrame_Mask:
            // Only the ring's band, its rounded corners included: the widget
            // under it stays its own.
            if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData); mask && option) {
                const QRect ring = ringRect(option->rect, widget);
                const int band = int(radius) + 1;
                mask->region = QRegion(ring) - QRegion(ring.adjusted(band, band, -band, -band));
                return 1;
            }
            return 0;
        // Disabled text is dimmed, never etched: an etched copy in the bevel
        // light shines through it.
        case SH_EtchDisabledText: return 0;
        default: return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // The focus frame reaches past its widget by the gap and the ring.
        if ((metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            && (qobject_cast<const QFocusFrame *>(widget)
                || (option && qobject_cast<const QFocusFrame *>(option->styleObject))))
            return ringGap + ringWidth;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (qobject_cast<QLabel *>(widget))
            widget->installEventFilter(this);
    }

    void unpolish(QWidget *widget) override
    {
        if (qobject_cast<QLabel *>(widget))
            widget->removeEventFilter(this);
        QProxyStyle::unpolish(widget);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = qobject_cast<QLabel *>(watched);
        if (!label || (event->type() != QEvent::Resize && event->type() != QEvent::Paint))
            return QProxyStyle::eventFilter(watched, event);
        if (event->type() == QEvent::Resize) {
            fitWrapped(label);
        } else if (isFree(label) && label->property(fittedFor).value<size_t>() != fitKey(label)) {
            // The text or font changed at the same width: fitted once this
            // paint is over, never while it runs. Measuring lays a selectable
            // or rich text out again, which asks for the next paint: only
            // when what it shows changed, else an idle window paints on.
            QMetaObject::invokeMethod(label, [label] { fitWrapped(label); }, Qt::QueuedConnection);
        }
        return QProxyStyle::eventFilter(watched, event);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        // The focus frame is the one mark of focus (FocusRing); an item
        // view keeps its mark of the current row inside it.
        if (element == PE_FrameFocusRect && !qobject_cast<const QAbstractItemView *>(widget))
            return;
        if ((element == PE_PanelLineEdit || element == PE_FrameLineEdit)
            && withoutFocus<QStyleOptionFrame>(option, [&](const QStyleOptionFrame *plain) {
                   drawPrimitive(element, plain, painter, widget);
               }))
            return;
        if (element == PE_PanelButtonTool) {
            if (option->state & State_AutoRaise)
                paintTint(*painter, option->rect, *option);
            else
                paintBordered(*painter, option->rect, *option, option->state & State_On);
            return;
        }
        // A field marked "rounded" (the entry document's fields) takes the
        // text-area look; a frameless one (inside a spin box) has no panel.
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (element == PE_PanelLineEdit && frame && frame->lineWidth > 0 && widget
            && widget->property("rounded").toBool()) {
            painter->save();
            paintTextArea(*painter, option->rect, radius, option->palette);
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element == CE_FocusFrame) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(brandColor(BrandColor::accent, option->palette), ringWidth));
            painter->setBrush(Qt::NoBrush);
            const qreal half = ringWidth / 2.0;
            painter->drawRoundedRect(QRectF(ringRect(option->rect, widget)).adjusted(half, half, -half, -half), radius, radius);
            painter->restore();
            return;
        }
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element == CE_PushButtonBevel && button) {
            if (button->features & QStyleOptionButton::DefaultButton)
                paintProminent(*painter, option->rect, *option);
            else if (button->features & QStyleOptionButton::Flat)
                paintTint(*painter, option->rect, *option);
            else
                paintBordered(*painter, option->rect, *option, false);
            if (button->features & QStyleOptionButton::HasMenu) {
                QStyleOptionButton arrow = *button;
                const int size = pixelMetric(PM_MenuButtonIndicator, button, widget);
                arrow.rect = QRect(option->rect.right() - size - 6, option->rect.top(), size, option->rect.height());
                proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            }
            return;
        }
        if (element == CE_PushButtonLabel && button) {
            QStyleOptionButton label = *button;
            if (button->features & QStyleOptionButton::DefaultButton)
                label.palette.setColor(QPalette::ButtonText, brandColor(BrandColor::markLight, option->palette));
            else
                followForeground(label.palette, widget);
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        if (element == CE_ToolButtonLabel) {
            if (const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
                QStyleOptionToolButton label = *tool;
                followForeground(label.palette, widget);
                if (const auto *button = qobject_cast<const QToolButton *>(widget); button && opensMenu(*button))
                    label.rect.setRight(label.rect.right() - chevronRoom);
                QProxyStyle::drawControl(element, &label, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Scroll bars are a rounded thumb on a faint track, without arrows, so
    // the thumb stands out in light and dark alike.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget) const override
    {
        const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        if (control == CC_ToolButton && tool) {
            if (opensMenu(*tool)) {
                // A button that only opens a menu ends in a chevron at its
                // right, in its text's colour, instead of the base style's
                // small corner arrow.
                QStyleOptionToolButton plain = *tool;
                plain.features &= ~QStyleOptionToolButton::HasMenu;
                QProxyStyle::drawComplexControl(control, &plain, painter, widget);
                QColor tone = option->palette.color(widget ? widget->foregroundRole() : QPalette::ButtonText);
                if (!(option->state & State_Enabled))
                    tone.setAlphaF(tone.alphaF() * 0.4);
                const QRect chevron(option->rect.right() - chevronRoom + 2,
                    option->rect.center().y() - chevronSize / 2, chevronSize, chevronSize);
                symbolIcon(QStringLiteral("chevron.down"), tone).paint(painter, chevron);
            } else {
                QProxyStyle::drawComplexControl(control, option, painter, widget);
            }
            return;
        }
        const auto plainly = [&](const QStyleOptionComplex *plain) {
            QProxyStyle::drawComplexControl(control, plain, painter, widget);
        };
        if ((control == CC_ComboBox && withoutFocus<QStyleOptionComboBox>(option, plainly))
            || (control == CC_SpinBox && withoutFocus<QStyleOptionSpinBox>(option, plainly))
            || (control == CC_Slider && withoutFocus<QStyleOptionSlider>(option, plainly)))
            return;
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor text = option->palette.color(QPalette::Active, QPalette::WindowText);
        painter->fillRect(option->rect, withAlpha(text, 0.04));
        const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        if (thumb.isValid() && bar->maximum > bar->minimum) {
            const bool horizontal = bar->orientation == Qt::Horizontal;
            const QRectF shape = QRectF(thumb).adjusted(horizontal ? 2 : 3, horizontal ? 3 : 2, horizontal ? -2 : -3,
                horizontal ? -3 : -2);
            const qreal round = qMin(shape.width(), shape.height()) / 2;
            const bool onThumb = bar->activeSubControls & SC_ScrollBarSlider;
            qreal alpha = 0.36;
            if (onThumb && (option->state & State_Sunken))
                alpha = 0.60;
            else if (onThumb && (option->state & State_MouseOver))
                alpha = 0.48;
            painter->setPen(Qt::NoPen);
            painter->setBrush(withAlpha(text, alpha));
            painter->drawRoundedRect(shape, round, round);
        }
        painter->restore();
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
        const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect whole = bar->rect;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const int length = horizontal ? whole.width() : whole.height();
        const int range = bar->maximum - bar->minimum;
        int thumbLength = length;
        if (range > 0) {
            const qint64 proportional = qint64(length) * bar->pageStep / (qint64(range) + bar->pageStep);
            thumbLength = qBound(qMin(length, proxy()->pixelMetric(PM_ScrollBarSliderMin, bar, widget)),
                int(proportional), length);
        }
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumbLength,
            bar->upsideDown);
        auto along = [&](int from, int size) {
            return horizontal ? QRect(whole.left() + from, whole.top(), size, whole.height())
                              : QRect(whole.left(), whole.top() + from, whole.width(), size);
        };
        QRect rect;
        switch (sub) {
        case SC_ScrollBarGroove: rect = whole; break;
        case SC_ScrollBarSlider: rect = along(start, thumbLength); break;
        case SC_ScrollBarSubPage: rect = along(0, start); break;
        case SC_ScrollBarAddPage: rect = along(start + thumbLength, length - start - thumbLength); break;
        default: return {}; // no arrows
        }
        return visualRect(bar->direction, whole, rect);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (type == CT_PushButton && button) {
            // Room either side of the title, so it never meets the edge.
            const int padding = button->features & QStyleOptionButton::Flat ? 8 : 14;
            int width = size.width() + 2 * padding;
            if (!button->text.isEmpty())
                width = qMax(width, 64);
            return {width, qMax(size.height() + 12, 28)};
        }
        const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        if (type == CT_ToolButton && tool && opensMenu(*tool)) {
            QStyleOptionToolButton plain = *tool;
            plain.features &= ~QStyleOptionToolButton::HasMenu;
            const QSize base = QProxyStyle::sizeFromContents(type, &plain, size, widget);
            return {base.width() + chevronRoom, base.height()};
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

private:
    static constexpr qreal radius = 6;
    static constexpr int ringWidth = 2;
    static constexpr int ringGap = 2;

    QPointer<FocusRing> m_focusRing;
    static constexpr int chevronSize = 12;
    static constexpr int chevronRoom = chevronSize + 6;

    // A titled tool button whose click opens its menu (no separate arrow
    // part); a symbol alone (the "more" buttons) keeps no arrow of ours.
    static bool opensMenu(const QStyleOptionToolButton &tool)
    {
        return (tool.features & QStyleOptionToolButton::HasMenu)
            && !(tool.features & QStyleOptionToolButton::MenuButtonPopup) && !tool.text.isEmpty()
            && tool.toolButtonStyle != Qt::ToolButtonIconOnly;
    }

    static bool opensMenu(const QToolButton &button)
    {
        return button.menu() && button.popupMode() != QToolButton::MenuButtonPopup && !button.text().isEmpty()
            && button.toolButtonStyle() != Qt::ToolButtonIconOnly;
    }

    // Draws with a copy of `option` that has no focus: the base style marks
    // focus its own way, and the focus frame already rings it.
    template <class Option, class Draw>
    static bool withoutFocus(const QStyleOption *option, Draw draw)
    {
        const auto *typed = qstyleoption_cast<const Option *>(option);
        if (!typed || !(option->state & State_HasFocus))
            return false;
        Option plain = *typed;
        plain.state &= ~State_HasFocus;
        draw(&plain);
        return true;
    }

    // The ring's outer edge in the focus frame `frame`. It stands off the
    // widget by a gap, so it shows on a filled button as on a link's text;
    // a pane (a list, the sidebar) or a widget whose surroundings would cut
    // it off takes it just inside its own edge instead.
    QRect ringRect(const QRect &frame, const QWidget *widget) const
    {
        const auto *focusFrame = qobject_cast<const QFocusFrame *>(widget);
        const QWidget *target = focusFrame ? focusFrame->widget() : nullptr;
        if (!target)
            return frame;
        const QWidget *room = focusFrame->parentWidget();
        const bool inside = qobject_cast<const QAbstractItemView *>(target)
            || (room && !room->rect().contains(focusFrame->geometry()));
        const int margin = ringGap + ringWidth;
        return inside ? frame.adjusted(margin, margin, -margin, -margin) : frame;
    }

    // A label held to a height of its own is left as it is.
    static bool isFree(const QLabel *label)
    {
        return label->wordWrap() && label->isVisible() && label->maximumHeight() == QWIDGETSIZE_MAX;
    }

    // What a label's height for its width depends on, as of its last fitting.
    static constexpr const char *fittedFor = "wenloFittedFor";

    static size_t fitKey(const QLabel *label)
    {
        const QMargins margins = label->contentsMargins();
        return qHashMulti(0, label->text(), label->font(), label->width(), int(label->textFormat()), label->margin(),
            label->indent(), margins.left(), margins.top(), margins.right(), margins.bottom());
    }

    static void fitWrapped(QLabel *label)
    {
        if (!isFree(label))
            return;
        // A label's height for a width is never below its minimum: measured
        // with the minimum in place, a label laid out narrow once would keep
        // its tall height when widened.
        const int fitted = label->minimumHeight();
        label->setMinimumHeight(0);
        const int height = label->heightForWidth(label->width());
        label->setMinimumHeight(height >= 0 ? height : fitted);
        label->setProperty(fittedFor, QVariant::fromValue(fitKey(label)));
    }

    static QPainterPath outline(const QRect &rect)
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        return path;
    }

    static void followForeground(QPalette &palette, const QWidget *widget)
    {
        if (widget && widget->foregroundRole() != QPalette::ButtonText)
            palette.setColor(QPalette::ButtonText, palette.color(widget->foregroundRole()));
    }

    static void paintProminent(QPainter &painter, const QRect &rect, const QStyleOption &option)
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = brandColor(BrandColor::accent, option.palette);
        if (!(option.state & State_Enabled))
            fill.setAlphaF(0.4);
        else if (option.state & (State_Sunken | State_On))
            fill = fill.darker(120);
        painter.fillPath(outline(rect), fill);
        painter.restore();
    }

    static void paintBordered(QPainter &painter, const QRect &rect, const QStyleOption &option, bool selected)
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor text = option.palette.color(QPalette::Active, QPalette::WindowText);
        const bool enabled = option.state & State_Enabled;
        QColor fill = option.palette.color(QPalette::Active, QPalette::Button);
        if (!enabled)
            fill.setAlphaF(0.5);
        painter.fillPath(outline(rect), fill);
        if (enabled && (option.state & State_Sunken))
            painter.fillPath(outline(rect), withAlpha(text, 0.10));
        else if (enabled && (option.state & State_MouseOver))
            painter.fillPath(outline(rect), withAlpha(text, 0.04));
        painter.setPen(QPen(withAlpha(text, selected ? 0.30 : 0.16), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline(rect));
        painter.restore();
    }

    static void paintTint(QPainter &painter, const QRect &rect, const QStyleOption &option)
    {
        if (!(option.state & State_Enabled))
            return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor text = option.palette.color(QPalette::Active, QPalette::WindowText);
        if (option.state & State_Sunken)
            painter.fillPath(outline(rect), withAlpha(text, 0.10));
        else if (option.state & State_MouseOver)
            painter.fillPath(outline(rect), withAlpha(text, 0.05));
        painter.restore();
    }
};

} // namespace

void installBrandStyle()
{
    if (!dynamic_cast<BrandStyle *>(QApplication::style()))
        QApplication::setStyle(new BrandStyle);
}

void applyAppearance(Appearance appearance)
{
    const bool systemDark = systemIsDark();
    // The style first: setting one may reset the palette to its own.
    installBrandStyle();
    switch (appearance) {
    case Appearance::system: QApplication::setPalette(brandPalette(systemDark)); break;
    case Appearance::light: QApplication::setPalette(brandPalette(false)); break;
    case Appearance::dark: QApplication::setPalette(brandPalette(true)); break;
    }
    // A widget with a style sheet of its own keeps the palette it was
    // polished with; polished again, it takes the new one.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        const QString sheet = widget->styleSheet();
        if (sheet.isEmpty())
            continue;
        widget->setStyleSheet(QString());
        widget->setStyleSheet(sheet);
    }
}

} // namespace wenlo
