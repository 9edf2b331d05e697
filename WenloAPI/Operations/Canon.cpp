/*
 * Reads the headers of a createEntity answer; without a Location header, location stays unset and
 * nothing fails.
 */
#include "Canon.h"

namespace wenlo::Operations {

CreateEntity::CreatedHeaders CreateEntity::CreatedHeaders::read(const OpenAPI::HeaderFields &fields)
{
    CreatedHeaders headers;
    if (const auto location = OpenAPI::headerValue(fields, "Location"))
        headers.location = QString::fromUtf8(*location);
    return headers;
}

} // namespace wenlo::Operations
