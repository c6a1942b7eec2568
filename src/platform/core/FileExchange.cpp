/*
 * Passes whole files between game and player through a replaceable pair of functions. Offer hands
 * bytes out directly, while Request only starts a choice: the backend later calls Deliver, and the
 * game polls TakeChosen. In an Emscripten build the backend is JavaScript that answers through an
 * exported C function. A single slot holds the chosen file, so a new delivery replaces one not yet
 * taken.
 */
#include "platform/core/FileExchange.h"

#include "platform/core/ResetHooks.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace halvik {
namespace {

#ifdef __EMSCRIPTEN__
// A download of the bytes, through a link the page clicks itself.
EM_JS(void, halvik_offer_file, (const char* name, const char* bytes, size_t size), {
  var url = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], { type: 'application/octet-stream' }));
  var link = document.createElement('a');
  link.href = url;
  link.download = UTF8ToString(name);
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
});

// The file picker. The tap that asked for it was a frame ago at most, which browsers still
// count as the player's gesture. The chosen file goes to halvik_file_chosen.
EM_JS(void, halvik_request_file, (size_t maxBytes), {
  var input = document.createElement('input');
  input.type = 'file';
  input.style.display = 'none';
  document.body.appendChild(input);
  function give(name, data, error) {
    var text = function (s) {
      // The byte count leaves out the terminator, hence the extra one.
      var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    };
    // At least one byte is requested, because a zero-size malloc may return null.
    var pName = text(name), pError = text(error), pData = _malloc(Math.max(1, data.length));
    // HEAPU8 is read after the last _malloc, since growing the memory can replace that view.
    HEAPU8.set(data, pData);
    // The C++ side copies everything during the call, so the buffers can be freed as soon as it
    // returns or throws.
    try {
      _halvik_file_chosen(pName, pData, data.length, pError);
    } finally {
      _free(pName);
      _free(pData);
      _free(pError);
    }
  }
  input.addEventListener('change', function () {
    var file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    // The size is known before any reading, so a file over the limit is not loaded into memory.
    if (file.size > maxBytes) {
      give(file.name, new Uint8Array(0), file.size + ' bytes, more than ' + maxBytes);
      return;
    }
    file.arrayBuffer().then(function (buffer) { give(file.name, new Uint8Array(buffer), ""); },
                            function (e) { give(file.name, new Uint8Array(0), String(e)); });
  });
  input.click();
});
#endif

FileExchange::Backend PlatformBackend() {
#ifdef __EMSCRIPTEN__
  return {[](const std::string& name, const std::string& bytes) { halvik_offer_file(name.c_str(), bytes.data(), bytes.size()); },
          [](size_t maxBytes) { halvik_request_file(maxBytes); }};
#else
  // Both functions stay empty, so Offer and Request do nothing.
  return {};
#endif
}

FileExchange::Backend backend = PlatformBackend();
std::optional<ChosenFile> chosen;

const bool registered = RegisterReset([] {
  // Brings back the platform's own backend if SetBackend had replaced it.
  backend = PlatformBackend();
  chosen.reset();
});

}  // namespace

bool FileExchange::Available() { return backend.offer && backend.request; }

void FileExchange::Offer(const std::string& name, const std::string& bytes) {
  if (backend.offer) backend.offer(name, bytes);
}

void FileExchange::Request(size_t maxBytes) {
  // Cleared before the call: a backend that delivers straight away would otherwise have its file
  // wiped.
  chosen.reset();
  if (backend.request) backend.request(maxBytes);
}

// The exchange empties the slot, so a file is handed out once.
std::optional<ChosenFile> FileExchange::TakeChosen() { return std::exchange(chosen, std::nullopt); }

void FileExchange::Deliver(ChosenFile file) { chosen = std::move(file); }

void FileExchange::SetBackend(Backend b) { backend = std::move(b); }

}  // namespace halvik

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void halvik_file_chosen(const char* name, const char* bytes, size_t size, const char* error) {
  // The explicit size keeps NUL bytes inside the file's contents.
  halvik::FileExchange::Deliver({name, std::string(bytes, size), error});
}
#endif
