// The two flows that queue a job from a document: scanning and copying. Each is two pages, the
// copies page and then the position page; a flow names its pages' titles, its position step
// and the title of the job it queues.
#pragma once

#include "demo/ui/globals.h"

#include <string_view>

namespace korva {

struct ScanFlow {
    static constexpr std::string_view TITLE = "Scan";
    // The translation context of the copies page's texts.
    static constexpr std::string_view CONTEXT = "ScanPage";
    static constexpr described::SubPage POSITION_STEP = described::SubPage::ScanPosition;
    static constexpr std::string_view JOB_TITLE = "Scan";
};

struct CopyFlow {
    static constexpr std::string_view TITLE = "Copy";
    static constexpr std::string_view CONTEXT = "CopyPage";
    static constexpr described::SubPage POSITION_STEP = described::SubPage::CopyPosition;
    static constexpr std::string_view JOB_TITLE = "Copy";
};

// Both position pages ask the same.
inline constexpr std::string_view POSITION_PAGE_TITLE = "Place document correctly";

} // namespace korva
