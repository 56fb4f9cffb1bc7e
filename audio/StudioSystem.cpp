/*
 * Turns bank files or memory buffers into events that can be looked up, and tracks the instances
 * made from them until they are freed. A load reads the bytes, parses them, checks for clashes and
 * only then fills the maps behind getEvent() and lookupPath(); sounds that a master bank defers
 * are swapped in from a second file. Banks own the descriptions and the system owns the instances,
 * while the maps and the playing list hold plain pointers, so the order of removal matters.
 * initialize() comes before any load or update(), and update() notices voices that have ended.
 */
#include "audio/StudioSystem.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "audio/Bank.h"
#include "audio/BankReader.h"
#include "audio/EventDescription.h"
#include "audio/EventInstance.h"
#include "audio/LowLevelSystem.h"
#include "engine/base/Log.h"
#include "engine/files/WholeFile.h"

namespace FMOD::Studio {
namespace {

constexpr const char* kTag = "rv_audio";
constexpr std::string_view kAssetPrefix = "file:///android_asset/";

std::string resolveBankPath(const char* name, const System::AssetResolver& resolveAsset) {
    std::string_view n(name);
    if (!n.starts_with(kAssetPrefix)) return std::string(n);
    const std::string_view relative = n.substr(kAssetPrefix.size());
    return resolveAsset ? resolveAsset(relative) : std::string(relative);
}

// The whole file; FMOD_ERR_FILE_NOTFOUND when it cannot be opened or read, FMOD_ERR_FILE_BAD
// beyond the size limit (`error` says which).
FMOD_RESULT readBankFile(const std::string& path, std::unique_ptr<uint8_t[]>* bytes, size_t* size,
                         std::string* error) {
    // Not zeroed first: the read fills it, and the bank is read at every launch.
    const auto allocate = [bytes](size_t length) {
        bytes->reset(new uint8_t[length]);
        return bytes->get();
    };
    *size = 0;
    switch (rv::readWholeFile(path, rvaudio::bank::kMaxFileSize, allocate, size)) {
        case rv::WholeFileStatus::Ok:
            return FMOD_OK;
        case rv::WholeFileStatus::Empty:  // the reader says what an empty bank lacks
            // The size stays 0, but one byte is allocated so the reader still gets a real pointer
            // and can reject the bank with its own message.
            bytes->reset(new uint8_t[1]);
            return FMOD_OK;
        case rv::WholeFileStatus::TooLarge:
            *error = "bank " + path + " rejected: larger than the bank size limit";
            return FMOD_ERR_FILE_BAD;
        case rv::WholeFileStatus::CannotOpen:
            *error = "cannot open bank file " + path;
            return FMOD_ERR_FILE_NOTFOUND;
        case rv::WholeFileStatus::CannotRead:
            break;
    }
    *error = "cannot read bank file " + path;
    // A file that opens but cannot be read shares the not-found code. loadSampleBank() relies on
    // that code to leave its bank waiting, so such a file can be tried again.
    return FMOD_ERR_FILE_NOTFOUND;
}

// Guards the swap in loadSampleBank(): rate, loop flag and length must stay what the deferred
// sound already stated. The last test compares the encoding the master bank announced with what
// the arrived sound really holds.
bool sameShape(const rvaudio::Sound& deferred, const rvaudio::Sound& arrived) {
    return deferred.sampleRate == arrived.sampleRate && deferred.loop == arrived.loop &&
           deferred.frames() == arrived.frames() && deferred.isVorbis == arrived.isEncoded();
}

// Reports the full length even when the text is cut, so a caller can ask with no buffer first and
// then allocate. With "event:/a" and size 4, `retrieved` gets 9 and the buffer gets "eve" plus the
// terminator.
FMOD_RESULT copyPath(const std::string& text, char* path, int size, int* retrieved) {
    if (retrieved) *retrieved = int(text.size()) + 1;
    // The size test comes before size - 1 is turned into an unsigned value, where a zero size
    // would become a huge count.
    if (path && size > 0) {
        const size_t n = std::min(text.size(), size_t(size - 1));
        std::memcpy(path, text.data(), n);
        path[n] = '\0';
    }
    return FMOD_OK;
}

}  // namespace

// Folds all 16 bytes into one 64-bit value: Data1, Data2 and Data3 fill the upper 32, next 16 and
// lowest 16 bits, then Data4 is mixed in by XOR. Two identifiers may share a hash; the map still
// tells them apart by equality.
size_t System::GuidHash::operator()(const FMOD_GUID& g) const {
    uint64_t tail = 0;
    // Data4 is a byte array, so it is copied rather than read through a cast pointer, which could
    // break alignment and aliasing rules.
    std::memcpy(&tail, g.Data4, 8);
    return std::hash<uint64_t>()((uint64_t(g.Data1) << 32 | uint64_t(g.Data2) << 16 | g.Data3) ^ tail);
}

System::System() : _lowLevel(new FMOD::System()) {}

System::~System() {
    // The output first: the device thread must stop reading voices before anything goes.
    _lowLevel.reset();
    // The two lists of plain pointers go before the instances they point to, and the instances
    // before the banks, because each instance refers to a description that a bank owns.
    _playing.clear();
    _releasedIdle.clear();
    _instances.clear();
    _banks.clear();
}

FMOD_RESULT System::create(System** system, unsigned int headerVersion) {
    if (!system) return FMOD_ERR_INVALID_PARAM;
    *system = nullptr;
    if (headerVersion != FMOD_VERSION) {
        rv::logE(kTag, "header version mismatch: caller " + std::to_string(headerVersion) + ", runtime " +
                           std::to_string(FMOD_VERSION));
        return FMOD_ERR_HEADER_MISMATCH;
    }
    *system = new System();
    return FMOD_OK;
}

FMOD_RESULT System::release() {
    // The destructor is private, so callers end a system here. The pointer, and every bank,
    // description and instance obtained from it, is dead afterwards.
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::getLowLevelSystem(FMOD::System** lowLevel) const {
    if (!lowLevel) return FMOD_ERR_INVALID_PARAM;
    *lowLevel = _lowLevel.get();
    return FMOD_OK;
}

FMOD_RESULT System::initialize(int maxChannels, FMOD_STUDIO_INITFLAGS, FMOD_INITFLAGS, void*) {
    if (_initialized) return FMOD_ERR_INITIALIZED;
    const FMOD_RESULT r = _lowLevel->init(maxChannels);
    // Taken from the low-level system's state rather than from the result code, so an attempt that
    // left it closed can be repeated.
    _initialized = _lowLevel->isInitialized();
    return r;
}

// Null until the low-level system is initialized, so callers must test it, as destroyInstance()
// does.
rvaudio::Mixer* System::mixer() const { return _lowLevel->isInitialized() ? &_lowLevel->mixer() : nullptr; }

FMOD_RESULT System::loadBankFile(const char* filename, FMOD_STUDIO_LOAD_BANK_FLAGS, Bank** bank) {
    if (bank) *bank = nullptr;
    if (!filename) return FMOD_ERR_INVALID_PARAM;
    if (!_initialized) return FMOD_ERR_NOT_INITIALIZED;
    const std::string path = resolveBankPath(filename, _resolveAsset);
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    std::string error;
    if (const FMOD_RESULT r = readBankFile(path, &bytes, &size, &error); r != FMOD_OK) {
        rv::logE(kTag, error);
        return r;
    }
    const FMOD_RESULT r = addBank(bytes.get(), size, path, bank);
    // A successful addBank() appends its bank, so back() is the one just loaded. The result
    // returned below is the master bank's alone: a missing or refused sample bank does not turn
    // the load into a failure.
    if (r == FMOD_OK && _banks.back()->_samples == Bank::Samples::Waiting) {
        _banks.back()->_samplePath = path + rvaudio::bank::kSampleBankSuffix;
        // Quietly when it is not there yet: it may still be on its way.
        loadSampleBank(*_banks.back());
    }
    return r;
}

void System::loadSampleBank(Bank& bank) {
    // Makes repeated calls cheap: a bank that is loaded, rejected or has no sample path returns
    // before any file is touched.
    if (bank._samples != Bank::Samples::Waiting || bank._samplePath.empty()) return;
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    std::string error;
    const FMOD_RESULT r = readBankFile(bank._samplePath, &bytes, &size, &error);
    // The state stays Waiting and nothing is logged, so a later call looks for the file again. The
    // other failures below mark the bank Rejected, which ends the attempts.
    if (r == FMOD_ERR_FILE_NOTFOUND) return;
    const std::string refused = "sample bank " + bank._samplePath + " rejected: ";
    if (r != FMOD_OK) {
        bank._samples = Bank::Samples::Rejected;
        rv::logE(kTag, error);
        return;
    }
    rvaudio::BankReader::Result read = rvaudio::BankReader::read(bytes.get(), size);
    if (read.contents && read.contents->kind != rvaudio::bank::Kind::Samples)
        read.error = "not a sample bank", read.contents.reset();
    // Every deferred event of the master bank once, in the same shape: a sample bank from another
    // build is refused whole rather than giving events the wrong sounds.
    size_t deferred = 0;
    // Adds the flags as 0 or 1, giving the number of sounds the sample bank has to supply.
    for (const auto& d : bank._events) deferred += d->_sound->deferred;
    if (read.contents) {
        const auto& events = read.contents->events;
        // A wrong count sets the error, and the loop condition then skips the per-sound checks, so
        // the first problem found is the one logged.
        if (events.size() != deferred) read.error = "holds " + std::to_string(events.size()) + " sounds, its master bank " + std::to_string(deferred);
        for (size_t i = 0; read.error.empty() && i < events.size(); ++i) {
            // The identifier may be unknown, belong to another bank, or name an event whose sound
            // is already present; each case refuses the file before any sound is replaced.
            auto it = _byId.find(events[i].id);
            if (it == _byId.end() || it->second->_bank != &bank || !it->second->_sound->deferred ||
                !sameShape(*it->second->_sound, *events[i].sound))
                read.error = "sound " + std::to_string(i) + " does not match its master bank";
        }
        if (!read.error.empty()) read.contents.reset();
    }
    if (!read.contents) {
        bank._samples = Bank::Samples::Rejected;
        rv::logE(kTag, refused + read.error);
        return;
    }
    // Runs only after every entry has passed, so the map lookup finds an existing event and cannot
    // insert an empty one.
    for (rvaudio::BankEvent& e : read.contents->events) _byId[e.id]->_sound = std::move(e.sound);
    bank._samples = Bank::Samples::Loaded;
}

FMOD_RESULT System::loadBankMemory(const char* buffer, int length, FMOD_STUDIO_LOAD_BANK_FLAGS, Bank** bank) {
    if (bank) *bank = nullptr;
    // A negative length must be refused here, since the cast to size_t below would make it
    // enormous.
    if (!buffer || length < 0) return FMOD_ERR_INVALID_PARAM;
    if (!_initialized) return FMOD_ERR_NOT_INITIALIZED;
    return addBank(reinterpret_cast<const uint8_t*>(buffer), size_t(length), "(memory)", bank);
}

FMOD_RESULT System::addBank(const uint8_t* data, size_t size, const std::string& name, Bank** out) {
    rvaudio::BankReader::Result read = rvaudio::BankReader::read(data, size);
    if (!read.contents) {
        rv::logE(kTag, "bank " + name + " rejected: " + read.error);
        return read.code;
    }
    rvaudio::BankContents& contents = *read.contents;
    if (contents.kind == rvaudio::bank::Kind::Samples) {
        rv::logE(kTag, "bank " + name + " rejected: a sample bank is read with its master bank, not on its own");
        return FMOD_ERR_FORMAT;
    }
    // All or nothing: check for clashes before anything is added.
    for (const rvaudio::BankEvent& e : contents.events) {
        if (_byId.contains(e.id)) {
            rv::logE(kTag, "bank " + name + " rejected: holds events that are already loaded");
            return FMOD_ERR_EVENT_ALREADY_LOADED;
        }
    }
    for (const rvaudio::BankString& s : contents.strings) {
        if (_pathById.contains(s.id) || _idByPath.contains(s.path)) {
            rv::logE(kTag, "bank " + name + " rejected: names paths that are already loaded");
            return FMOD_ERR_EVENT_ALREADY_LOADED;
        }
    }
    // The bank is filled before it joins _banks. Descriptions keep a reference to it, which stays
    // good because moving the unique_ptr does not move the bank itself.
    auto bank = std::unique_ptr<Bank>(new Bank());
    for (rvaudio::BankEvent& e : contents.events) {
        // One deferred sound is enough to make the whole bank wait. The flag is read before the
        // sound is moved into its description.
        if (e.sound->deferred) bank->_samples = Bank::Samples::Waiting;
        bank->_events.push_back(
            std::unique_ptr<EventDescription>(new EventDescription(*this, *bank, e.id, std::move(e.sound))));
        _byId[e.id] = bank->_events.back().get();
    }
    for (rvaudio::BankString& s : contents.strings) {
        // The path is copied into this map first, because the next line moves the string away to
        // serve as a key.
        _pathById[s.id] = s.path;
        _idByPath[std::move(s.path)] = s.id;
    }
    bank->_strings = int(contents.strings.size());
    _banks.push_back(std::move(bank));
    if (out) *out = _banks.back().get();
    return FMOD_OK;
}

FMOD_RESULT System::lookupID(const char* path, FMOD_GUID* id) const {
    if (!path || !id) return FMOD_ERR_INVALID_PARAM;
    *id = FMOD_GUID{};
    auto it = _idByPath.find(path);
    if (it == _idByPath.end()) return FMOD_ERR_EVENT_NOTFOUND;
    *id = it->second;
    return FMOD_OK;
}

FMOD_RESULT System::lookupPath(const FMOD_GUID* id, char* path, int size, int* retrieved) const {
    if (!id || size < 0) return FMOD_ERR_INVALID_PARAM;
    auto it = _pathById.find(*id);
    if (it == _pathById.end()) {
        // An unknown identifier reports length 0, which differs from an empty path, whose
        // terminator alone counts as 1.
        if (retrieved) *retrieved = 0;
        if (path && size > 0) path[0] = '\0';
        return FMOD_ERR_EVENT_NOTFOUND;
    }
    return copyPath(it->second, path, size, retrieved);
}

FMOD_RESULT System::getEvent(const char* path, EventDescription** description) const {
    if (!description) return FMOD_ERR_INVALID_PARAM;
    *description = nullptr;
    FMOD_GUID id;
    const FMOD_RESULT r = lookupID(path, &id);
    if (r != FMOD_OK) return r;
    // Paths and events live in separate maps, so a path can resolve while its event is not loaded;
    // this second lookup then returns the not-found code.
    return getEventByID(&id, description);
}

FMOD_RESULT System::getEventByID(const FMOD_GUID* id, EventDescription** description) const {
    if (!description) return FMOD_ERR_INVALID_PARAM;
    *description = nullptr;
    if (!id) return FMOD_ERR_INVALID_PARAM;
    auto it = _byId.find(*id);
    if (it == _byId.end()) return FMOD_ERR_EVENT_NOTFOUND;
    *description = it->second;
    return FMOD_OK;
}

EventInstance* System::newInstance(EventDescription& description) {
    auto instance = std::unique_ptr<EventInstance>(new EventInstance(*this, description));
    // The slot is the instance's own index in _instances, which lets destroyInstance() remove it
    // without a search. Growing the vector moves only the owning pointers, so the returned address
    // stays valid.
    instance->_slot = _instances.size();
    _instances.push_back(std::move(instance));
    return _instances.back().get();
}

void System::destroyInstance(EventInstance* instance) {
    // Frees the instance, so the pointer is dead on return. The voice is stopped and the playing
    // list updated first, since both still refer to it.
    if (instance->_voice != 0) {
        if (rvaudio::Mixer* m = mixer()) m->stop(instance->_voice);
        instance->_voice = 0;
    }
    markStopped(instance);
    const size_t slot = instance->_slot;
    // The last instance takes the freed place and its slot is corrected, so removal costs the same
    // however many exist. Removing slot 0 of A, B, C leaves C, B, with C now at slot 0.
    if (slot + 1 != _instances.size()) {
        std::swap(_instances[slot], _instances.back());
        _instances[slot]->_slot = slot;
    }
    _instances.pop_back();
}

void System::markPlaying(EventInstance* instance) {
    // A slot of -1 means not playing. An instance already listed is left alone, as a second entry
    // would outlive its removal.
    if (instance->_activeSlot >= 0) return;
    instance->_activeSlot = long(_playing.size());
    _playing.push_back(instance);
}

void System::markStopped(EventInstance* instance) {
    const long slot = instance->_activeSlot;
    if (slot < 0) return;
    EventInstance* last = _playing.back();
    _playing[size_t(slot)] = last;
    last->_activeSlot = slot;
    _playing.pop_back();
    // Set last, because when the instance is itself the final entry, the lines above have just
    // written its old slot back.
    instance->_activeSlot = -1;
}

FMOD_RESULT System::update() {
    if (!_initialized) return FMOD_ERR_NOT_INITIALIZED;
    // Pumped before the voices are checked, so a sound that ends during this step is noticed in
    // the same update.
    _lowLevel->pump();
    rvaudio::Mixer& m = _lowLevel->mixer();
    // Walk backwards: markStopped moves the last entry into the freed place.
    for (size_t i = _playing.size(); i-- > 0;) {
        EventInstance* instance = _playing[i];
        // The mixer may have found a streamed sound broken; the main thread says so.
        instance->_description.reportBrokenStream();
        if (m.isPlaying(instance->_voice)) continue;
        instance->_voice = 0;
        markStopped(instance);
        // Voice and playing slot are already cleared, so destroyInstance() only removes it from
        // _instances and leaves this walk undisturbed.
        if (instance->_released) destroyInstance(instance);
    }
    // Released instances cannot start again, so every one waiting here is silent for good.
    for (EventInstance* instance : _releasedIdle) destroyInstance(instance);
    _releasedIdle.clear();
    return FMOD_OK;
}

FMOD_RESULT System::getInstanceCount(int* alive, int* playing) const {
    if (alive) *alive = int(_instances.size());
    if (playing) *playing = int(_playing.size());
    return FMOD_OK;
}

}  // namespace FMOD::Studio
