#include "Sources/SourceSetupSheet.h"

namespace wenlo {

SourceSetupSheet::SourceSetupSheet(Environment environment, SourceSetup setup, QWidget *parent)
    : QDialog(parent)
    , m_env(std::move(environment))
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("sourceSetupSheet"));
    setWindowModality(Qt::WindowModal);
}

SourceSetupSheet::~SourceSetupSheet() = default;

} // namespace wenlo
