// The reading of a service answer on arbitrary bytes, as currency rates and as key rates: no crash, no hang, and
// only whole, sensible records.
#include "net/KeyRate.h"
#include "net/Plausibility.h"
#include "net/RateResponse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RateResponse r = parseRateResponse(bytes);
    if (!r.isRateData && !r.records.isEmpty())
        std::abort();
    for (const DownloadedRate& rate : r.records) {
        if (!rate.date.isValid() || rate.nominal < 1 || !std::isfinite(rate.rate) || rate.rate <= 0)
            std::abort();
    }
    const KeyRate::Answer k = KeyRate::parse(bytes);
    if (k.readable != k.problem.isEmpty() || (!k.readable && !k.days.isEmpty()))
        std::abort();
    for (const KeyRate::Day& day : k.days) {
        if (!day.date.isValid() || day.rate.count() <= 0)
            std::abort();
    }
    (void)Plausibility::checkKeyRates(k.days);
    return 0;
}
