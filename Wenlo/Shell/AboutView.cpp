/*
 * Builds the About window's column once, in the constructor, from top to bottom, with the version
 * text, the links and the updates-off line worked out by free functions that need no widget.
 * Afterwards the one thing that changes is whether the update button is enabled, driven by the
 * updater's signal. Clicks on links go through the LinkOpener, which is held by reference and so
 * has to outlive the view.
 */
#include "AboutView.h"

#include "Platform/LinkOpener.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "WenloUpdates/AppUpdater.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

// Fixed when this file is compiled: NDEBUG, the macro that also turns assert() off, decides it, so
// nothing at run time changes the answer.
bool isDevelopmentBuild()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

QString updatesOffText(bool developmentBuild)
{
    return developmentBuild ? AppText::tr("Development build: updates are off.") : AppText::tr("Updates are off.");
}

QString appVersionText(const QString &shortVersion, const QString &build)
{
    // Each value falls back on its own: "1.2" with an empty build gives "Version 1.2 (?)".
    const QString version = shortVersion.isEmpty() ? QStringLiteral("?") : shortVersion;
    const QString number = build.isEmpty() ? QStringLiteral("?") : build;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the version would not
    // be taken for a place marker.
    return AppText::tr("Version %1 (%2)").arg(version, number);
}

ProductLinks ProductLinks::forLocalization(const QString &localization)
{
    // "nb_NO" or "no" does not match and gets the English pages. The website, contact address and
    // legal notice are the same either way.
    const bool norwegian = localization == u"nb";
    ProductLinks links;
    links.websiteLabel = QStringLiteral("wenlo.no");
    links.website = QUrl(QStringLiteral("https://wenlo.no"));
    links.privacy = QUrl(norwegian ? QStringLiteral("https://wenlo.no/personvern") : QStringLiteral("https://wenlo.no/en/privacy"));
    links.terms = QUrl(norwegian ? QStringLiteral("https://wenlo.no/vilkar") : QStringLiteral("https://wenlo.no/en/terms"));
    links.contact = QUrl(QStringLiteral("mailto:hello@wenlo.no"));
    links.legalNotice = QStringLiteral("© 2026 Wenlo AS");
    return links;
}

namespace {

QLabel *centred(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // By default QLabel guesses the format and could render text that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

} // namespace

AboutView::AboutView(AppUpdater &updater, LinkOpener &links, const QString &localization, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutView"));
    // With margins of 32 on both sides, 420 leaves 356 for the content; the wrapping labels break
    // longer translations there.
    setFixedWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 0, 32, 24);
    layout->setSpacing(0);

    layout->addSpacing(12);
    layout->addWidget(new WenloMark(72, this), 0, Qt::AlignHCenter);

    layout->addSpacing(12);
    QFont wordFont = displayFont(30, QFont::Medium);
    wordFont.setLetterSpacing(QFont::AbsoluteSpacing, -1.05);
    auto *word = centred(QStringLiteral("wenlo"), wordFont, this);
    word->setObjectName(QStringLiteral("aboutWordmark"));
    layout->addWidget(word);

    layout->addSpacing(4);
    auto *tagline = centred(AppText::tr("Everything your company knows, put to work."), displayFont(15, QFont::Normal), this);
    setForeground(tagline, Foreground::secondary);
    layout->addWidget(tagline);

    layout->addSpacing(20);
    // Qt 6.4 has no switch for tabular figures; the callout face is used as is.
    const QFont versionFont = brandFont(TextStyle::callout);
    // WENLO_BUILD_NUMBER has to be defined as a string literal, since it goes into QStringLiteral.
    // The application version is read once here, so setting it later does not reach this label.
    m_version = centred(appVersionText(QCoreApplication::applicationVersion(), QStringLiteral(WENLO_BUILD_NUMBER)),
        versionFont, this);
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setForeground(m_version, Foreground::secondary);
    layout->addWidget(m_version);

    // Asked once per view: when updates are off, m_check stays null, so callers of checkButton()
    // have to test it.
    if (updater.isEnabled()) {
        layout->addSpacing(10);
        m_check = new QPushButton(AppText::tr("Check for updates…"), this);
        m_check->setObjectName(QStringLiteral("aboutCheckForUpdates"));
        m_check->setEnabled(updater.canCheckForUpdates());
        connect(m_check, &QPushButton::clicked, &updater, &AppUpdater::checkForUpdates);
        // The signal covers later changes, the line above the starting state. With m_check as the
        // context object, the connection ends with the button.
        connect(&updater, &AppUpdater::canCheckForUpdatesChanged, m_check,
            [this, &updater] { m_check->setEnabled(updater.canCheckForUpdates()); });
        layout->addWidget(m_check, 0, Qt::AlignHCenter);
    } else {
        layout->addSpacing(4);
        auto *off = centred(updatesOffText(isDevelopmentBuild()), brandFont(TextStyle::caption), this);
        off->setObjectName(QStringLiteral("aboutUpdatesOff"));
        setForeground(off, Foreground::tertiary);
        layout->addWidget(off);
    }

    layout->addSpacing(24);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    setForeground(divider, Foreground::quaternary);
    layout->addWidget(divider);
    layout->addSpacing(16);

    const ProductLinks product = ProductLinks::forLocalization(localization);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch(1);
    const std::pair<QString, QUrl> linkRow[] = {
        {product.websiteLabel, product.website},
        {AppText::tr("Privacy policy"), product.privacy},
        {AppText::tr("Terms of service"), product.terms},
        {AppText::tr("Contact us"), product.contact},
    };
    // Matched to linkRow by position: index 2, "aboutTerms", names the terms link. The loop counts
    // linkRow, so a link added there needs a name here too, or the read runs past this array.
    const char *names[] = {"aboutWebsite", "aboutPrivacy", "aboutTerms", "aboutContact"};
    for (std::size_t i = 0; i < std::size(linkRow); ++i) {
        auto *link = new TextLinkButton(linkRow[i].first, this);
        link->setObjectName(QString::fromLatin1(names[i]));
        link->setFont(brandFont(TextStyle::caption));
        link->setToolTip(linkRow[i].second.toString());
        // The lambda runs after linkRow is gone, so it captures this copy.
        const QUrl url = linkRow[i].second;
        connect(link, &TextLinkButton::clicked, this, [&links, url] { links.open(url); });
        row->addWidget(link);
    }
    row->addStretch(1);
    layout->addLayout(row);

    layout->addSpacing(12);
    auto *made = centred(AppText::tr("Made in Norway. Your data is stored in the EU."), brandFont(TextStyle::caption), this);
    setForeground(made, Foreground::tertiary);
    layout->addWidget(made);
    layout->addSpacing(2);
    auto *legal = centred(product.legalNotice, brandFont(TextStyle::caption), this);
    setForeground(legal, Foreground::tertiary);
    layout->addWidget(legal);
}

} // namespace wenlo
