#pragma once

#include "audit.h"

// The catalogue of process audit events that the system's audit settings
// (libvelcor-aud masks of 32 bits) refer to. docs/audit.md lists it.
class TESK_FRAMEWORK_EXPORT ProcessAudit : public Audit
{
public:
    // The process-wide catalogue, made on first use (from any thread).
    static ProcessAudit *instance();

private:
    ProcessAudit();
};
