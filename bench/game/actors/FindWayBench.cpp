/*
 * Times a path search from corner to corner of a 1024 x 1024 map, GridFindWay against a
 * hand-written breadth-first search. Both sides take the map from Cells, stored row by row with 1
 * for open ground and 0 for wall. It is made and loaded before the timed loop, with GridFindWay
 * receiving it LZMA-compressed and in Base64, so only the searches are measured.
 */
#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/content/Lzma.h"
#include "game/actors/GridFindWay.h"
#include "support/Goal.h"

namespace {

constexpr int32_t kSide = 1024;

/// Open ground with a few long walls that leave gaps, so that the search fills most of the map.
std::vector<uint8_t> Cells() {
    std::vector<uint8_t> cells(static_cast<size_t>(kSide) * kSide, 1);
    // Four walls, at x = 128, 384, 640 and 896, cover y = 0 to 959, so the only way past them is
    // the strip of the last 64 rows. The shortest way takes 960 steps to the first gap and 895
    // more to the end, 1,855 in all.
    for (int32_t wall = 128; wall < kSide; wall += 256) {
        for (int32_t y = 0; y < kSide - 64; ++y) {
            cells[static_cast<size_t>(wall + y * kSide)] = 0;
        }
    }
    return cells;
}

void Ours(benchmark::State& state) {
    const std::vector<uint8_t> cells = Cells();
    Game::GridFindWay grid(kSide, kSide);
    grid.LoadData(kSide, kSide, Engine::Base64::Encode(Engine::Lzma::Compress(cells)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.FindWay(0, 0, kSide - 1, kSide - 1, false));
    }
}

/// A plain breadth-first search over the eight neighbours of a byte array that keeps each reached cell's parent,
/// cleared for each search, and builds the path from the start to the end.
void Baseline(benchmark::State& state) {
    const std::vector<uint8_t> cells = Cells();
    std::vector<int32_t> parents(cells.size());
    std::vector<int32_t> queue;
    queue.reserve(cells.size());
    std::vector<std::pair<int32_t, int32_t>> path;
    const int32_t end = kSide * kSide - 1;
    constexpr int32_t kDx[] = {1, 0, -1, 0, -1, 1, 1, -1};
    constexpr int32_t kDy[] = {0, 1, 0, -1, 1, 1, -1, -1};
    for (auto _ : state) {
        std::fill(parents.begin(), parents.end(), -1);
        queue.clear();
        queue.push_back(0);
        // The start is its own parent, which marks it as reached; -1 stands for a cell not reached
        // yet.
        parents[0] = 0;
        bool found = false;
        for (size_t head = 0; head < queue.size() && !found; ++head) {
            const int32_t at = queue[head];
            const int32_t x = at % kSide;
            const int32_t y = at / kSide;
            for (int d = 0; d < 8; ++d) {
                const int32_t nx = x + kDx[d];
                const int32_t ny = y + kDy[d];
                // Without this test a step to the left from (0, 1) would land on index 1023, the
                // far end of row 0.
                if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) {
                    continue;
                }
                const int32_t next = nx + ny * kSide;
                if (cells[static_cast<size_t>(next)] == 0 || parents[static_cast<size_t>(next)] >= 0) {
                    continue;
                }
                // Written when the cell is found, not when it is taken from the queue, so no cell
                // is queued twice and the reserved space is enough.
                parents[static_cast<size_t>(next)] = at;
                if (next == end) {
                    found = true;
                    break;
                }
                queue.push_back(next);
            }
        }
        path.clear();
        // If the end was not reached the walk is skipped and the path holds just the start.
        for (int32_t at = end; found && at != 0; at = parents[static_cast<size_t>(at)]) {
            path.emplace_back(at % kSide, at / kSide);
        }
        path.emplace_back(0, 0);
        std::reverse(path.begin(), path.end());
        benchmark::DoNotOptimize(path.data());
        benchmark::DoNotOptimize(found);
    }
}

const Bench::Goal kFindWay("FindWay corner to corner on 1024 x 1024 cells", &Ours, &Baseline, 1.5);

}  // namespace
