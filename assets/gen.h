// The generator's shared frame: sections add pictures and sounds to one pack.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace gen {

enum Kind : uint8_t { KIND_PICTURE = 1, KIND_SOUND = 2 };

class Pack {
 public:
  void AddPicture(int number, std::vector<uint8_t> png) { Add(KIND_PICTURE, number, std::move(png)); }
  void AddSound(int number, std::vector<uint8_t> data) { Add(KIND_SOUND, number, std::move(data)); }
  bool Has(Kind kind, int number);
  bool Write(const std::string& path);

 private:
  struct Entry {
    Kind kind;
    int number;
    std::vector<uint8_t> data;
  };
  void Add(Kind kind, int number, std::vector<uint8_t> data);
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

using SectionFn = void (*)(Pack&);
struct Section {
  const char* name;
  SectionFn fn;
};
std::vector<Section>& Sections();
struct SectionRegistrar {
  SectionRegistrar(const char* name, SectionFn fn) { Sections().push_back({name, fn}); }
};

// Encodes 8-bit RGBA (or RGB when alpha is false: the alpha bytes are dropped) as PNG.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height, bool alpha);

}  // namespace gen

// Registers a section of the generator; every section runs on its own thread.
#define QUORVEL_GEN_SECTION(name, fn) static gen::SectionRegistrar gen_section_##fn(name, fn)
