/*
 * Builds random arguments for native calls, sound by default and now and then spoilt.
 * shape::random draws the sizes that the arguments of one call share, and the recipes read them
 * from `plan` when they are run. A recipe is a closure holding copies of its parts, so nothing is
 * drawn until it is called, and each call draws anew. `plan` must therefore be set before a recipe
 * is made into a value.
 */
#include "recipes.h"

#include <algorithm>
#include <span>
#include <utility>

namespace tempera::fuzz {
namespace {

// What is done to an array that is spoilt.
enum class damage { null, shortened, cut, oneextreme, someextremes, allextreme, none };

// The draw stays below `none`, which must remain the last enumerator or sound arrays would be
// drawn as damage.
damage choosedamage() { return spoilt() ? damage(luck.below(int(damage::none))) : damage::none; }

// A length of 6 becomes 5 when shortened and anything from 0 to 5 when cut.
int damagedlength(int length, damage kind) {
  if (kind == damage::shortened) return std::max(length - 1, 0);
  return kind == damage::cut ? luck.below(length) : length;
}

// The pattern must not be empty, as its size is a divisor. Three numbers over seven elements are
// used as 0, 1, 2, 0, 1, 2, 0.
template <class T>
objectptr makearray(const char* type, const number& length, std::span<const number> pattern) {
  const damage kind = choosedamage();
  if (kind == damage::null) return nullptr;
  const objectptr array = newobject(type);
  array->length = damagedlength(cook<int>(length), kind);
  array->elements.resize(array->length * sizeof(T));
  // No index equals -1, so without a victim only the rarity decides: 1 spoils each element, 4
  // about a quarter, 0 none.
  const int victim = kind == damage::oneextreme ? luck.below(array->length) : -1;
  const int rarity = kind == damage::allextreme ? 1 : kind == damage::someextremes ? 4 : 0;
  T* elements = reinterpret_cast<T*>(array->elements.data());
  for (int i = 0; i < array->length; ++i) {
    const T sound = cook<T>(pattern[i % pattern.size()]);
    elements[i] = i == victim || luck.onein(rarity) ? spoil(sound) : sound;
  }
  return array;
}

}  // namespace

// A wild call now and then has a size at one of the limits, with arrays to match.
shape shape::random(int wildness) {
  // With a wildness of 0 the limits are never drawn, just as spoilt() is never true.
  const auto size = [=](int least, int most, std::initializer_list<int> limits) {
    return luck.onein(4 * wildness) ? luck.oneof(limits) : luck.between(least, most);
  };
  shape sizes{.wildness = wildness};
  sizes.width = size(1, 70, {0, 1, 256, 32767, 32768, 65537});
  // A very wide image is only one or two rows high, which bounds the pixels at 2 * 65537; the swap
  // below makes tall ones too.
  sizes.height = sizes.width > 256 ? luck.between(1, 2) : size(1, 50, {0, 1, 256});
  if (sizes.width > 256 && luck.onein(2)) std::swap(sizes.width, sizes.height);
  sizes.offset = luck.below(3);
  // Comes after the swap, so that a scanline is never shorter than the final width.
  sizes.scanline = sizes.width + luck.below(3);
  sizes.columns = size(3, 6, {0, 1, 40, 300});
  sizes.rows = size(3, 6, {0, 1, 40});
  // Whole triangles only: the limits 84, 85 and 86 mean 252, 255 and 258 corners.
  sizes.corners = 3 * size(1, 6, {0, 84, 85, 86});
  sizes.vertices = size(3, 16, {0, 1, 300, 65535, 65537});
  sizes.drawnvertices = std::max(sizes.vertices - luck.below(2), 0);
  sizes.faces = size(1, 24, {0, 600, 16768});
  sizes.mappings = size(1, 4, {0, 255, 256});
  sizes.count = size(1, 6, {0, 300, 8191, 8192});
  sizes.glyphs = size(1, 6, {0, sizes.width * sizes.height < 500 ? 256 : 1});
  return sizes;
}

number range(int least, int most) {
  return [=] { return luck.between(least, most); };
}

number real(double least, double most) {
  // The product is a double, so the division keeps its fraction and both ends can be reached.
  return [=] { return least + (most - least) * luck.word() / UINT32_MAX; };
}

number below(const number& limit) {
  return [=] { return luck.below(cook<int>(limit)); };
}

number times(const number& a, const number& b) {
  return [=] { return a() * b(); };
}

number plus(const number& a, const number& b) {
  return [=] { return a() + b(); };
}

number oneof(const std::vector<number>& choices) {
  return [=] { return choices[luck.below(int(choices.size()))](); };
}

number mostly(const number& usual, const number& rare) {
  return [=] { return luck.onein(8) ? rare() : usual(); };
}

reference<jintArray> ints(const number& length, const std::vector<number>& pattern) {
  return {[=] { return makearray<jint>("[I", length, pattern); }};
}

reference<jshortArray> shorts(const number& length, const number& element) {
  return {[=] { return makearray<jshort>("[S", length, {&element, 1}); }};
}

reference<jbyteArray> bytes(const number& length, const number& element) {
  return {[=] { return makearray<jbyte>("[B", length, {&element, 1}); }};
}

reference<jfloatArray> floats(const number& length, const number& element) {
  return {[=] { return makearray<jfloat>("[F", length, {&element, 1}); }};
}

reference<jintArray> alike(const number& length, const number& element) {
  // Half the time the element is cooked once here, and that constant fills the array; otherwise it
  // is drawn for each element.
  return {[=] { return ints(length, {luck.onein(2) ? element : cook<int>(element)}).make(); }};
}

reference<jobjectArray> objects(const number& length, const std::function<objectptr()>& element) {
  return {[=]() -> objectptr {
    // Only null, shortened and cut have an effect here; the extreme kinds leave the array sound.
    const damage kind = choosedamage();
    if (kind == damage::null) return nullptr;
    const objectptr array = newobject("[L");
    array->length = damagedlength(cook<int>(length), kind);
    for (int i = 0; i < array->length; ++i) array->rows.push_back(element());
    return array;
  }};
}

}  // namespace tempera::fuzz
