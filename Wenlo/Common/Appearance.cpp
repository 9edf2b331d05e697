#include "Appearance.h"

#include "Brand.h"
#include "Common/AppText.h"

#include <QApplication>
#include <QStyle>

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
    const QColor disabled = withAlpha(text, 0.35);
    palette.setColor(QPalette::Disabled, QPalette::Window, canvas);
    palette.setColor(QPalette::Disabled, QPalette::Base, surface);
    palette.setColor(QPalette::Disabled, QPalette::Button, button);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, withAlpha(accent, 0.5));
    fillBrandRoles(palette);
    return palette;
}

QPalette systemPalette()
{
    QPalette palette = QApplication::style()->standardPalette();
    fillBrandRoles(palette);
    return palette;
}

void applyAppearance(Appearance appearance)
{
    switch (appearance) {
    case Appearance::system: QApplication::setPalette(systemPalette()); break;
    case Appearance::light: QApplication::setPalette(brandPalette(false)); break;
    case Appearance::dark: QApplication::setPalette(brandPalette(true)); break;
    }
}

} // namespace wenlo
