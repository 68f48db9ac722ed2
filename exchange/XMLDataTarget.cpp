// The XML receiver's constructors, exported with the design core.
#include "exchange/XMLDataTarget.h"

XMLDataTarget::XMLDataTarget() = default;
XMLDataTarget::XMLDataTarget(const XMLDataTarget&) = default;
XMLDataTarget& XMLDataTarget::operator=(const XMLDataTarget&) = default;
XMLDataTarget::~XMLDataTarget() = default;
