/*
 * Converts webcam bytes into newly allocated RGBA8 streams, and RGBA8 streams into JPEG bytes.
 * YUYV is computed here two pixels at a time, while both JPEG directions use libjpeg-turbo's RGBA
 * colour space. The JPEG functions share an error manager whose handler jumps back into the
 * function that made the call, which then cleans up and returns an empty result. No state is kept
 * between calls.
 */
#include "platform/videocapture/frame_decoding.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace glimmora::videocapture {
namespace {

// Needed because input outside the limited range overshoots: y 255 with neutral chroma comes to
// 278 before clamping.
std::uint8_t Clamp(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// One BT.601 limited-range pixel, integer form.
void YuvToRgba(int y, int u, int v, std::uint8_t* out) {
  // The factors are scaled by 256, and the 128 added before each shift rounds to nearest. With u
  // and v at 128, y 16 gives 0 and y 235 gives (298 * 219 + 128) >> 8 = 255.
  const int c = 298 * (y - 16), d = u - 128, e = v - 128;
  out[0] = Clamp((c + 409 * e + 128) >> 8);
  out[1] = Clamp((c - 100 * d - 208 * e + 128) >> 8);
  out[2] = Clamp((c + 516 * d + 128) >> 8);
  out[3] = 255;
}

// libjpeg reports errors through longjmp: nothing with a destructor may live between setjmp and it.
struct JpegError {
  // Must stay the first member: OnJpegError() casts the library's pointer to it back to the whole
  // JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which exits the process. The library does not expect this
// call to return.
void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void SilentMessage(j_common_ptr) {}

}  // namespace

tamrixcore::PixelStreamPtr DecodeYuyv(const std::uint8_t* data, std::size_t bytes, int width, int height,
                                      std::size_t bytesPerLine) {
  // Two pixels share four bytes, so an odd width has no whole last group.
  if (!data || width < 2 || height < 1 || width % 2 != 0) return nullptr;
  // Zero means tightly packed rows, 1280 bytes for a width of 640; a larger stride skips padding
  // at each row's end.
  const std::size_t stride = bytesPerLine ? bytesPerLine : static_cast<std::size_t>(width) * 2;
  if (stride < static_cast<std::size_t>(width) * 2 || bytes < stride * static_cast<std::size_t>(height))
    return nullptr;
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  stream->pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* in = data + stride * row;
    std::uint8_t* out = stream->pixels.data() + static_cast<std::size_t>(row) * width * 4;
    // Each group is Y0, U, Y1, V: both pixels take their own Y and the same U and V.
    for (int x = 0; x < width; x += 2, in += 4, out += 8) {
      YuvToRgba(in[0], in[1], in[3], out);
      YuvToRgba(in[2], in[1], in[3], out + 4);
    }
  }
  return stream;
}

tamrixcore::PixelStreamPtr DecodeMjpeg(const std::uint8_t* data, std::size_t bytes) {
  if (!data || bytes == 0) return nullptr;
  // Created before setjmp, so a jump back bypasses no destructor and the early return releases it.
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = SilentMessage;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(bytes));
  jpeg_read_header(&info, TRUE);
  // Has to follow jpeg_read_header, which sets a default output colour space, and precede
  // jpeg_start_decompress, which fixes it and the output size.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 4;
  stream->pixels.resize(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = stream->pixels.data() + rowBytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  stream->size =
      maths::vector2(static_cast<float>(info.output_width), static_cast<float>(info.output_height));
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return stream;
}

std::vector<std::uint8_t> EncodeJpeg(const tamrixcore::PixelStream& stream, int quality) {
  if (stream.format != tamrixcore::PF_R8G8B8A8 || !tamrixcore::IsWellFormed(stream)) return {};
  jpeg_compress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(stream.size.x);
  info.image_height = static_cast<JDIMENSION>(stream.size.y);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on the input colour space, so that is set first; the quality follows
  // because this call would reset it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(info.image_width) * 4;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(stream.pixels.data()) + rowBytes * info.next_scanline;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Copied out because libjpeg allocated the buffer with malloc, so it is released with free
  // rather than owned by the vector.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

}  // namespace glimmora::videocapture
