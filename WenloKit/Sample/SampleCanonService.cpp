// Not built yet.
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

SampleCanonService::SampleCanonService(QString validKey)
    : validKey(std::move(validKey))
    , m_store(std::make_shared<sample::Store>())
{
}

SampleCanonService SampleCanonService::withKey(QString key) const
{
    SampleCanonService copy = *this;
    copy.m_key = std::move(key);
    return copy;
}

} // namespace wenlo
