/*
 * Keeps the installed wording catalogue in one atomic pointer. Both lookups load it with acquire
 * order, and each falls back to the key itself when no catalogue is installed or the key is not
 * found.
 */
#include "platform/Tr.hpp"

#include "platform/WordingCatalogue.hpp"

#include <atomic>

namespace dorvale {

namespace {

std::atomic<const WordingCatalogue*> installed{nullptr};

} // namespace

std::string_view tr(std::string_view key) {
    const WordingCatalogue* wording = installed.load(std::memory_order_acquire);
    if (wording == nullptr) {
        return key;
    }
    return wording->find(key).value_or(key);
}

std::string tr(std::string_view key, std::int64_t count) {
    const WordingCatalogue* wording = installed.load(std::memory_order_acquire);
    std::string text(wording != nullptr ? wording->find(key, count).value_or(key) : key);
    const std::string number = std::to_string(count);
    // Searching resumes after the inserted number, so each "%n" is replaced once; with count 12,
    // "%n of %n" becomes "12 of 12".
    for (std::size_t at = text.find("%n"); at != std::string::npos;
         at = text.find("%n", at + number.size())) {
        text.replace(at, 2, number);
    }
    return text;
}

const WordingCatalogue* installWording(const WordingCatalogue* wording) {
    return installed.exchange(wording, std::memory_order_acq_rel);
}

} // namespace dorvale
