// The simulated files: the module's path, and files and folders by their UTF-16 path.
#include <string>
#include <string_view>
#include <utility>

#include "simulated/simulated_system.h"
#include "simulated/system_sim_state.h"
#include "system/system.h"

using simulated::errorAccessDenied;
using simulated::errorFileNotFound;
using simulated::errorSharingViolation;
using simulated::record;
using simulated::SimulatedFile;
using simulated::state;

namespace {

// A path in the trace: as the system got it, and in UTF-8 for the trace's lines.
void tracePath(sim::Event& event, std::u16string_view path) {
    event.wideText = path;
    event.text = simulated::convertFromUtf16("UTF-8", path);
}

}  // namespace

namespace sim {

void setModuleFileName(std::u16string_view path) {
    state().moduleFileName = path;
    state().moduleFileNameError.reset();
}
void setModuleFileName(std::string_view utf8Path) { setModuleFileName(utf16(utf8Path)); }
void addFile(std::u16string_view path, std::string content) {
    state().files[std::u16string(path)] = SimulatedFile{std::move(content)};
}
void addFile(std::string_view utf8Path, std::string content) {
    addFile(utf16(utf8Path), std::move(content));
}
void addFolder(std::u16string_view path) {
    state().files[std::u16string(path)] = SimulatedFile{{}, true};
}
void addFolder(std::string_view utf8Path) { addFolder(utf16(utf8Path)); }
void holdFileForWriting(std::u16string_view path, bool held) {
    state().files[std::u16string(path)].heldForWriting = held;
}
void holdFileForWriting(std::string_view utf8Path, bool held) {
    holdFileForWriting(utf16(utf8Path), held);
}
void failModuleFileName(DWORD errorCode) { state().moduleFileNameError = errorCode; }

}  // namespace sim

namespace sys {

std::u16string moduleFileName() {
    sim::Event& event = record(sim::Op::moduleFileName);
    if (state().moduleFileNameError) {
        state().lastError = *state().moduleFileNameError;
        event.succeeded = false;
        return {};
    }
    tracePath(event, state().moduleFileName);
    return state().moduleFileName;
}

bool fileExists(const std::u16string& path) {
    sim::Event& event = record(sim::Op::fileExists);
    tracePath(event, path);
    auto found = state().files.find(path);
    event.succeeded = found != state().files.end() && !found->second.isFolder;
    return event.succeeded;
}

bool readFileDenyingWriters(const std::u16string& path, std::string& content) {
    sim::Event& event = record(sim::Op::readFile);
    tracePath(event, path);
    auto found = state().files.find(path);
    if (found == state().files.end()) {
        state().lastError = errorFileNotFound;
        event.succeeded = false;
    } else if (found->second.isFolder) {
        state().lastError = errorAccessDenied;
        event.succeeded = false;
    } else if (found->second.heldForWriting) {
        state().lastError = errorSharingViolation;
        event.succeeded = false;
    } else {
        content = found->second.content;
    }
    return event.succeeded;
}

}  // namespace sys
