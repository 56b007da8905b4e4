#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace Game {

/// A sampled point; derived classes carry data of their own.
class PoissonDiskSamplingPositionData {
public:
    virtual ~PoissonDiskSamplingPositionData() = default;

    virtual void SetPosition(const Engine::Vector2& newPosition) {
        position = newPosition;
        enable = true;
    }

    bool enable = false;  ///< The point exists.
    Engine::Vector2 position{0.0f};
};

/// Poisson-disk sampling of the rectangle from (0, 0) to (width, height): points at least `minDist` apart, grown out
/// from a random first point through a grid of one point per cell. The virtual steps let a derived sampler vary the
/// radius per point or make points of its own type.
template <class T>
class PoissonDiskSamplingGeneric {
public:
    struct GridIndex {
        int x = 0;
        int y = 0;
    };

    /// The most cells the grid may have; a radius far too small for the area is refused.
    static constexpr double kMaxCells = 1 << 24;

    explicit PoissonDiskSamplingGeneric(uint64_t seed = 1) : random(seed) {}
    virtual ~PoissonDiskSamplingGeneric() = default;

    float minDist = 1.0f;
    float width = 10.0f;
    float height = 10.0f;
    int recursiveCount = 30;

    float gridSize() const { return gridSize_; }
    float gridWidth() const { return static_cast<float>(gridWidth_); }
    float gridHeight() const { return static_cast<float>(gridHeight_); }
    const std::vector<std::shared_ptr<T>>& sampleList() const { return sampleList_; }

    virtual void Sample() {
        gridSize_ = minDist / 1.4142135f;
        const double cells = std::ceil(static_cast<double>(width) / gridSize_) * std::ceil(height / gridSize_);
        if (!(minDist > 0.0f) || !(width >= 0.0f) || !(height >= 0.0f) || !(cells <= kMaxCells)) {
            Engine::Log::Error("Poisson-disk sampling of {} x {} at a distance of {} is out of reach", width, height,
                               minDist);
            return;
        }
        gridWidth_ = Engine::CeilToInt(width / gridSize_);
        gridHeight_ = Engine::CeilToInt(height / gridSize_);
        Engine::Log::Info("gridSize {} gridWidth {} gridHeight {}", gridSize_, gridWidth_, gridHeight_);
        grid.assign(static_cast<size_t>(gridWidth_) * static_cast<size_t>(gridHeight_), nullptr);
        processList_.clear();
        sampleList_.clear();
        InitializeGrid();
        InitializeFirstPoint();
        while (!processList_.empty()) {
            const std::shared_ptr<T> point = PopRandomProcessList();
            const float distance = GetminDist(*point);
            for (int attempt = 0; attempt < recursiveCount; ++attempt) {
                std::shared_ptr<T> candidate = GenerateRandomPointAround(*point, distance);
                const float candidateDistance = GetminDist(*candidate);
                if (IsInGrid(*candidate, candidateDistance) && !IsInNeighborhood(*candidate, candidateDistance)) {
                    SetPoint(std::move(candidate));
                }
            }
        }
    }

protected:
    virtual void InitializeGrid() {
        for (auto& cell : grid) {
            cell = std::make_shared<T>();
        }
    }

    virtual void SetPoint(std::shared_ptr<T> point) {
        processList_.push_back(point);
        sampleList_.push_back(point);
        if (!grid.empty()) {
            grid[CellOffset(GetGridIndex(point->position))] = std::move(point);
        }
    }

    virtual std::shared_ptr<T> GeneratePoint(const Engine::Vector2& position) {
        auto point = std::make_shared<T>();
        point->SetPosition(position);
        return point;
    }

    virtual void InitializeFirstPoint() {
        const float x = random.Value() * width;
        const float y = random.Value() * height;
        SetPoint(GeneratePoint({x, y}));
    }

    /// The hook for a radius that depends on the point.
    virtual float GetminDist(const T& /*point*/) { return minDist; }

    GridIndex GetGridIndex(const Engine::Vector2& position) const {
        return {Engine::FloorToInt(position.x / gridSize_), Engine::FloorToInt(position.y / gridSize_)};
    }

    virtual std::shared_ptr<T> PopRandomProcessList() {
        const auto index = static_cast<size_t>(random.Range(0, static_cast<int32_t>(processList_.size())));
        std::shared_ptr<T> point = std::move(processList_[index]);
        processList_.erase(processList_.begin() + static_cast<std::ptrdiff_t>(index));
        return point;
    }

    virtual std::shared_ptr<T> GenerateRandomPointAround(const T& point, float minDistance) {
        const float u1 = random.Value();
        const float u2 = random.Value();
        const float angle = 2.0f * 3.14159265f * u1;
        const float radius = minDistance + minDistance * u2;
        return GeneratePoint(point.position + Engine::Vector2(std::cos(angle), std::sin(angle)) * radius);
    }

    virtual bool IsInGrid(const T& point, float /*minDistance*/) {
        return point.position.x >= 0.0f && point.position.x <= width && point.position.y >= 0.0f &&
               point.position.y <= height;
    }

    virtual bool IsInDistance(const T& point, const T& other, float minDistance) {
        return glm::length(point.position - other.position) < minDistance;
    }

    virtual int GetSearchGridNum() { return 5; }

    virtual bool IsInNeighborhood(const T& point, float minDistance) {
        const GridIndex index = GetGridIndex(point.position);
        const int reach = GetSearchGridNum();
        for (int x = std::max(index.x - reach, 0); x < std::min(index.x + reach, gridWidth_); ++x) {
            for (int y = std::max(index.y - reach, 0); y < std::min(index.y + reach, gridHeight_); ++y) {
                const T* cell =
                    grid[static_cast<size_t>(y) * static_cast<size_t>(gridWidth_) + static_cast<size_t>(x)].get();
                if (cell && cell->enable && IsInDistance(point, *cell, minDistance)) {
                    return true;
                }
            }
        }
        return false;
    }

    float gridSize_ = 0.0f;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    std::vector<std::shared_ptr<T>> grid;  ///< Row by row, `gridWidth_` cells a row.
    std::vector<std::shared_ptr<T>> processList_;
    std::vector<std::shared_ptr<T>> sampleList_;
    Engine::Random random;

private:
    /// A point on the far edge of a size that is a whole number of cells is kept in the last cell.
    size_t CellOffset(GridIndex index) const {
        const int x = Engine::Clamp(index.x, 0, gridWidth_ - 1);
        const int y = Engine::Clamp(index.y, 0, gridHeight_ - 1);
        return static_cast<size_t>(y) * static_cast<size_t>(gridWidth_) + static_cast<size_t>(x);
    }
};

}  // namespace Game
