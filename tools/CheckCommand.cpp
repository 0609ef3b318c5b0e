/*
 * Checks quest files by letting the model read each one and turning the outcome into a
 * TCheckResult. CheckQuestFiles spreads CheckQuestFile over threads through RunInOrder and counts
 * the refusals as they are reported.
 */
#include "CheckCommand.h"

#include "CQBNFile.h"
#include "Exception.h"
#include "InOrder.h"
#include "TToolMessageBox.h"

TCheckResult CheckQuestFile(const TQuestPath& file) {
    TCheckResult result;
    result.Path = file.Path;
    if (!file.Problem.empty()) {
        result.Message = file.Problem;
        return result;
    }
    TMessageCollector boxes;
    // RunInOrder's work must not throw, so a refusal becomes a message here.
    try {
        CQBNFile::Verify(file.Path, boxes);
        result.Ok = true;
        result.Message = "OK";
    } catch (const Exception& error) {
        result.Message = error.Message();
    } catch (const std::exception& error) {
        result.Message = error.what();
    }
    // Taken after the handlers, so that boxes shown before a refusal are kept too.
    result.Warnings = std::move(boxes.Shown);
    return result;
}

std::size_t CheckQuestFiles(const std::vector<TQuestPath>& files, unsigned jobs,
                            const std::function<void(const TCheckResult&)>& report) {
    std::size_t failed = 0;
    RunInOrder<TCheckResult>(
        files.size(), jobs, [&](std::size_t i) { return CheckQuestFile(files[i]); },
        [&](const TCheckResult& result) {
            // Needs no lock: results are reported on the calling thread alone.
            if (!result.Ok)
                ++failed;
            report(result);
        });
    return failed;
}
