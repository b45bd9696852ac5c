#pragma once
// The shared utility unit: file naming and platform services, dates and text
// fields. One include for all of it. The look-ups over the record files
// (records/StdUnitLookups.h) and the expression language
// (screening/StdUnitExpr.h) live on their own floors; include them where used.

#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
