/*
 * Turns box shapes into a tiled Detour navigation mesh that can be carved again at run time.
 * Build() checks the settings, gathers walkable boxes as triangles and obstacles as footprints,
 * and has TileBuilder voxelise each tile with Recast into floor layers. The layers go into a
 * dtTileCache, which makes the dtNavMesh polygons from them. AddBox() and RemoveBox() queue
 * requests to that cache, and Settle() works them off. All of these need a Build() that returned
 * true, since _parts is empty otherwise.
 */
#include "platform/navigation/TiledNavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/navigation/BoxGeometry.h"

namespace th {

namespace {

constexpr unsigned short kWalkFlag = 1;
// Sizes one pool of layer slots shared by the whole mesh, so a tile with six floors may use slots
// that a tile with one floor leaves free.
constexpr int kLayersPerTile = 4;  // stacked floors one tile is expected to hold
// Tile and polygon indices share those 22 bits: 14 tile bits allow 16384 layers and still leave 8
// bits, or 256 polygons, for each.
constexpr int kMaxTileBits = 14;   // of the 22 a 32-bit polygon reference leaves beside the salt
constexpr float kWalkableSlopeDegrees = 45;
constexpr float kMaxSimplificationError = 1.3f;

// The layers stay uncompressed: a scene's mesh is small, and a copy beats any codec on speed.
struct UncompressedLayers final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        return Copy(buffer, bufferSize, compressed, maxCompressedSize, compressedSize);
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        return Copy(compressed, compressedSize, buffer, maxBufferSize, bufferSize);
    }
    static dtStatus Copy(const unsigned char* from, int size, unsigned char* to, int capacity, int* written) {
        if (size > capacity) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(to, from, static_cast<std::size_t>(size));
        *written = size;
        return DT_SUCCESS;
    }
};

// Every polygon the tile cache leaves walkable (obstacles mark theirs null) can be walked.
struct WalkablePolygons final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        // Runs each time the cache builds a tile's polygons, at load and after carving, so the
        // flags follow the areas of that build.
        for (int i = 0; i < params->polyCount; ++i) {
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkFlag : 0;
        }
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactHeightfieldDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// The scene's geometry as the rasteriser wants it.
struct SceneGeometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;  // per triangle: walkable floor or not
    std::vector<BoxFootprint> obstacles;
    // Both corners start inverted so that the first footprint replaces them. With no walkable
    // shape they stay inverted, and Build() refuses the scene.
    Vec3 walkableMin{INFINITY, INFINITY, INFINITY};
    Vec3 walkableMax{-INFINITY, -INFINITY, -INFINITY};

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
};

// The rasteriser rounds a floor up to the top of the cell above it, so a floor lying on a cell
// boundary would come out one cell high. Lowering the geometry by half a cell makes the mesh
// round to the nearest boundary instead: floors at whole multiples of the cell height (the
// common case, ground at y = 0) are walked at their true height.
void LowerByHalfACell(SceneGeometry& geometry, float cellHeight) {
    // Indices 1, 4, 7 and so on are the y values. With cellHeight 0.2 and a cell boundary at 0, a
    // floor at 0 moves to -0.1 and rounds up to 0 again.
    for (std::size_t i = 1; i < geometry.vertices.size(); i += 3) {
        geometry.vertices[i] -= cellHeight * 0.5f;
    }
    // Obstacles must sink by the same amount, or their height ranges would no longer match the
    // floors they block.
    for (BoxFootprint& obstacle : geometry.obstacles) {
        obstacle.min.y -= cellHeight * 0.5f;
        obstacle.max.y -= cellHeight * 0.5f;
    }
}

// Only walkable shapes widen the bounds, so an obstacle standing off the ground adds no tiles.
SceneGeometry GatherGeometry(const std::vector<NavigationShape>& shapes) {
    SceneGeometry geometry;
    for (const NavigationShape& shape : shapes) {
        if (shape.role == NavigationRole::Walkable) {
            AppendBoxTriangles(shape, geometry.vertices, geometry.triangles);
            BoxFootprint footprint = FootprintOf(shape);
            geometry.walkableMin = {std::min(geometry.walkableMin.x, footprint.min.x),
                                    std::min(geometry.walkableMin.y, footprint.min.y),
                                    std::min(geometry.walkableMin.z, footprint.min.z)};
            geometry.walkableMax = {std::max(geometry.walkableMax.x, footprint.max.x),
                                    std::max(geometry.walkableMax.y, footprint.max.y),
                                    std::max(geometry.walkableMax.z, footprint.max.z)};
        } else if (shape.role == NavigationRole::Obstacle) {
            geometry.obstacles.push_back(FootprintOf(shape));
        }
    }
    return geometry;
}

std::string Describe(const char* name, float value) {
    return std::string(name) + " " + std::to_string(value);
}

std::string Metres(float width, float depth) {
    std::ostringstream text;
    text << width << " x " << depth << " m";
    return text.str();
}

// The tiles of the largest walkable area a mesh holds.
constexpr long long kMaxMeshTiles = (1LL << kMaxTileBits) / kLayersPerTile;

}  // namespace

// The comparisons are negated so that NaN, which fails every ordered comparison, is refused as
// well. The order matters: cellSize is known to be positive before it divides agentRadius.
// `problem` is written only on failure.
bool CheckNavigationSettings(const NavigationSettings& s, std::string& problem) {
    if (!(s.cellSize >= 0.01f) || !(s.cellHeight >= 0.01f)) {
        problem = "cellSize and cellHeight must be at least 0.01 (" + Describe("cellSize", s.cellSize) +
                  ", " + Describe("cellHeight", s.cellHeight) + ")";
    } else if (!(s.agentRadius >= 0) || !(s.agentHeight > 0) || !(s.agentMaxClimb >= 0)) {
        problem = "agentRadius and agentMaxClimb must not be negative and agentHeight must be positive";
    } else if (s.tileCells < 8 ||
               s.tileCells + 2 * (static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3) > 255) {
        // The border counts on both sides, as in TileBuilder. With agentRadius 0.6 and cellSize
        // 0.25 it is ceil(2.4) + 3 = 6 cells, so tileCells may be at most 255 - 12 = 243.
        problem =
            "tileCells " + std::to_string(s.tileCells) + " is outside 8 to 255 cells with the agent border";
    } else if (s.maxAgents < 1 || s.maxObstacles < 1 || s.maxObstacles > 65535) {
        // The tile cache packs the obstacle index into 16 bits of its reference, hence 65535.
        problem = "maxAgents must be at least 1 and maxObstacles between 1 and 65535";
    } else if (!(s.boundsMax.x > s.boundsMin.x) || !(s.boundsMax.y > s.boundsMin.y) ||
               !(s.boundsMax.z > s.boundsMin.z)) {
        problem = "boundsMax must lie above boundsMin on every axis";
    } else {
        return true;
    }
    return false;
}

// Expects settings that passed CheckNavigationSettings(), as it divides by the tile edge. Tiles
// are counted as an area, in fractions: 48 cells of 0.25 m make a 12 m edge, so a 60 x 60 m piece
// counts 5 * 5 = 25 of the 4096 allowed. NaN is refused here too.
bool CheckNavigationFit(float width, float depth, const NavigationSettings& settings, std::string& problem) {
    const Vec3 bounds = settings.boundsMax - settings.boundsMin;
    const double tileEdge = settings.tileCells * static_cast<double>(settings.cellSize);
    const std::string across = Metres(width, depth) + " across, ";
    if (!(width <= bounds.x) || !(depth <= bounds.z)) {
        problem = across + "wider than the navigation bounds (" + Metres(bounds.x, bounds.z) + ")";
    } else if (!(width / tileEdge * (depth / tileEdge) <= static_cast<double>(kMaxMeshTiles))) {
        problem = across + "more than the " + std::to_string(kMaxMeshTiles) + " tiles of " +
                  Metres(static_cast<float>(tileEdge), static_cast<float>(tileEdge)) +
                  " a navigation mesh holds";
    } else {
        return true;
    }
    return false;
}

// Stays at one heap address, because the cache keeps raw pointers to the allocator, compressor and
// mesh process beside it.
struct TiledNavMesh::Parts {
    dtTileCacheAlloc allocator;
    UncompressedLayers compressor;
    WalkablePolygons meshProcess;
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;

    // This body runs before the members are destroyed, so the cache goes before the helpers it
    // points to. Both calls accept null, which a Build() that failed early can leave.
    ~Parts() {
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
    }
};

namespace {

// One tile's heightfield reaches a border beyond the tile so that erosion and region edges
// at the seams come out the same on both sides.
struct TileBuilder {
    rcContext context{false};
    rcConfig config{};
    const SceneGeometry& geometry;
    dtTileCache& cache;
    int droppedLayers = 0;

    TileBuilder(const NavigationSettings& s, Vec3 min, Vec3 max, const SceneGeometry& g, dtTileCache& c)
        : geometry(g), cache(c) {
        config.cs = s.cellSize;
        config.ch = s.cellHeight;
        config.walkableSlopeAngle = kWalkableSlopeDegrees;
        // Height and radius round up and climb rounds down, so the cell limits are never looser
        // than the settings. With 0.25 m cells, a height of 1.9 gives 8, a climb of 0.4 gives 1
        // and a radius of 0.6 gives 3. The border is then 6, and a 48-cell tile is built 60 cells
        // wide.
        config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        config.maxSimplificationError = kMaxSimplificationError;
        config.tileSize = s.tileCells;
        config.borderSize = config.walkableRadius + 3;
        config.width = config.tileSize + config.borderSize * 2;
        config.height = config.width;
        // Copies three floats starting at x, so Vec3 must keep x, y and z next to one another.
        // Build() replaces x and z for each tile, while y stays common to all.
        rcVcopy(config.bmin, &min.x);
        rcVcopy(config.bmax, &max.x);
    }

    void Build(int tx, int tz) {
        rcConfig tile = config;
        const float tileEdge = config.tileSize * config.cs;
        const float border = config.borderSize * config.cs;
        // With the origin at 0, a 12 m edge and a 1.5 m border, tile 1 spans 10.5 to 25.5 m: 15 m,
        // which is exactly the 60 cells of 0.25 m in config.width.
        tile.bmin[0] = config.bmin[0] + tx * tileEdge - border;
        tile.bmin[2] = config.bmin[2] + tz * tileEdge - border;
        tile.bmax[0] = config.bmin[0] + (tx + 1) * tileEdge + border;
        tile.bmax[2] = config.bmin[2] + (tz + 1) * tileEdge + border;

        std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&context, *solid, tile.width, tile.height, tile.bmin, tile.bmax,
                                           tile.cs, tile.ch)) {
            return;
        }
        rcRasterizeTriangles(&context, geometry.vertices.data(), geometry.VertexCount(),
                             geometry.triangles.data(), geometry.areas.data(), geometry.TriangleCount(),
                             *solid, tile.walkableClimb);
        // The filters change the areas of the solid spans, so they must run before the compact
        // field takes those areas over. Low kerbs become walkable first; then spans beside a drop
        // and spans without headroom lose their walkable mark.
        rcFilterLowHangingWalkableObstacles(&context, tile.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, tile.walkableHeight, tile.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, tile.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> compact(rcAllocCompactHeightfield());
        if (!compact ||
            !rcBuildCompactHeightfield(&context, tile.walkableHeight, tile.walkableClimb, *solid, *compact)) {
            return;
        }
        MarkObstacles(tile, *compact);
        // Static obstacles are marked before erosion so that they, like walls, keep the agents'
        // centres one radius away.
        if (!rcErodeWalkableArea(&context, tile.walkableRadius, *compact)) {
            return;
        }
        // Splits overlapping floors into layers with one floor per cell, and cuts the border off
        // again.
        std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
        if (!layers ||
            !rcBuildHeightfieldLayers(&context, *compact, tile.borderSize, tile.walkableHeight, *layers)) {
            return;
        }
        for (int i = 0; i < layers->nlayers; ++i) {
            AddLayer(tx, tz, i, layers->layers[i]);
        }
    }

    void MarkObstacles(const rcConfig& tile, rcCompactHeightfield& compact) {
        // The blocked range starts one climb below the box, so floor just beneath its base is
        // blocked too. With a climb of one 0.25 m cell, a box whose min.y is 0.1 blocks floor from
        // about -0.15 up to its top.
        const float climb = tile.walkableClimb * tile.ch;
        for (const BoxFootprint& obstacle : geometry.obstacles) {
            // Only x and z are tested, since the height range passed below settles y. An outline
            // holds three floats a corner, so fewer than 9 make no polygon.
            if (obstacle.max.x < tile.bmin[0] || obstacle.min.x > tile.bmax[0] ||
                obstacle.max.z < tile.bmin[2] || obstacle.min.z > tile.bmax[2] ||
                obstacle.outline.size() < 9) {
                continue;
            }
            rcMarkConvexPolyArea(&context, obstacle.outline.data(),
                                 static_cast<int>(obstacle.outline.size() / 3), obstacle.min.y - climb,
                                 obstacle.max.y, RC_NULL_AREA, compact);
        }
    }

    void AddLayer(int tx, int tz, int index, const rcHeightfieldLayer& layer) {
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour calls the second ground axis y, so tz goes into ty. The sizes below fit in a byte
        // because CheckNavigationSettings() keeps a tile with its border within 255 cells.
        header.ty = tz;
        header.tlayer = index;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(cache.getCompressor(), &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &size))) {
            ++droppedLayers;
            return;
        }
        // On success the cache owns `data` and frees it with the tile. On failure, for instance
        // when the layer slots are used up, it still belongs to this method and is freed here.
        if (dtStatusFailed(cache.addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            ++droppedLayers;
        }
    }
};

}  // namespace

TiledNavMesh::TiledNavMesh() = default;
TiledNavMesh::~TiledNavMesh() = default;

bool TiledNavMesh::Build(const std::vector<NavigationShape>& shapes, const NavigationSettings& settings,
                         std::string& problem) {
    // The old mesh goes first, so after a false return there is none at all. `problem` may be set
    // on a true return as well: it then tells how many layers were left out.
    _parts.reset();
    if (!CheckNavigationSettings(settings, problem)) {
        return false;
    }
    SceneGeometry geometry = GatherGeometry(shapes);
    LowerByHalfACell(geometry, settings.cellHeight);
    // Only the part of the ground inside the scene's navigation bounds is meshed.
    Vec3 min{std::max(geometry.walkableMin.x, settings.boundsMin.x), settings.boundsMin.y,
             std::max(geometry.walkableMin.z, settings.boundsMin.z)};
    Vec3 max{std::min(geometry.walkableMax.x, settings.boundsMax.x), settings.boundsMax.y,
             std::min(geometry.walkableMax.z, settings.boundsMax.z)};
    if (geometry.triangles.empty() || !(min.x < max.x) || !(min.z < max.z)) {
        problem = "no walkable geometry inside the navigation bounds";
        return false;
    }
    const float tileEdge = settings.tileCells * settings.cellSize;
    const int tilesX = static_cast<int>(std::ceil((max.x - min.x) / tileEdge));
    const int tilesZ = static_cast<int>(std::ceil((max.z - min.z) / tileEdge));
    const long long layerSlots = static_cast<long long>(tilesX) * tilesZ * kLayersPerTile;
    if (layerSlots > (1LL << kMaxTileBits)) {
        problem = "the walkable area needs " + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
                  " tiles, more than fit; raise cellSize or tileCells, or narrow the bounds";
        return false;
    }

    // Built aside and moved into _parts only at the end, so each early return frees whatever was
    // allocated.
    auto parts = std::make_unique<Parts>();
    parts->mesh = dtAllocNavMesh();
    parts->cache = dtAllocTileCache();
    if (!parts->mesh || !parts->cache) {
        problem = "out of memory for the navigation mesh";
        return false;
    }
    dtTileCacheParams cacheParams{};
    dtVcopy(cacheParams.orig, &min.x);
    cacheParams.cs = settings.cellSize;
    cacheParams.ch = settings.cellHeight;
    cacheParams.width = settings.tileCells;
    cacheParams.height = settings.tileCells;
    cacheParams.walkableHeight = settings.agentHeight;
    cacheParams.walkableRadius = settings.agentRadius;
    cacheParams.walkableClimb = settings.agentMaxClimb;
    cacheParams.maxSimplificationError = kMaxSimplificationError;
    cacheParams.maxTiles = static_cast<int>(layerSlots);
    cacheParams.maxObstacles = settings.maxObstacles;

    // Rounds the slots up to a power of two and gives the remaining bits to polygons. For 5 x 5
    // tiles, 100 slots become 128, which is 7 bits, leaving 1 << 15 = 32768 polygons for each.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(layerSlots))));
    dtNavMeshParams meshParams{};
    // Must equal the cache's origin, or the mesh's tile grid would not line up with the layers.
    dtVcopy(meshParams.orig, &min.x);
    meshParams.tileWidth = tileEdge;
    meshParams.tileHeight = tileEdge;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(
            parts->cache->init(&cacheParams, &parts->allocator, &parts->compressor, &parts->meshProcess)) ||
        dtStatusFailed(parts->mesh->init(&meshParams))) {
        problem = "the navigation mesh could not be set up";
        return false;
    }

    // rcMarkWalkableTriangles sets only the triangles it finds flat enough, so the rest must start
    // as null area. The builder holds `geometry` by reference and sees the result.
    geometry.areas.assign(static_cast<std::size_t>(geometry.TriangleCount()), RC_NULL_AREA);
    TileBuilder builder(settings, min, max, geometry, *parts->cache);
    rcMarkWalkableTriangles(&builder.context, builder.config.walkableSlopeAngle, geometry.vertices.data(),
                            geometry.VertexCount(), geometry.triangles.data(), geometry.TriangleCount(),
                            geometry.areas.data());
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            builder.Build(tx, tz);
            // Makes polygons from the layers just added at this place, so it has to follow
            // Build().
            parts->cache->buildNavMeshTilesAt(tx, tz, parts->mesh);
        }
    }
    if (builder.droppedLayers > 0) {
        problem =
            std::to_string(builder.droppedLayers) + " stacked floor layers did not fit and were left out";
    }
    _parts = std::move(parts);
    return true;
}

// The reference is good until the next Build() or the end of this object.
dtNavMesh& TiledNavMesh::Mesh() const {
    return *_parts->mesh;
}

bool TiledNavMesh::AddBox(Vec3 center, Vec3 halfExtents, float yawRadians, unsigned int& ref) {
    dtTileCache& cache = *_parts->cache;
    // The cache's request queue has a fixed length, separate from the obstacle pool. When the
    // queue is full, Settle() empties it and the request is made once more. A full pool gives a
    // different status and ends in false.
    dtStatus status = cache.addBoxObstacle(&center.x, &halfExtents.x, yawRadians, &ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Settle();
        status = cache.addBoxObstacle(&center.x, &halfExtents.x, yawRadians, &ref);
    }
    return dtStatusSucceed(status);
}

void TiledNavMesh::RemoveBox(unsigned int ref) {
    dtTileCache& cache = *_parts->cache;
    // The same full queue as in AddBox(): without the second try the box would stay carved into
    // the mesh.
    if (dtStatusDetail(cache.removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
        Settle();
        cache.removeObstacle(ref);
    }
}

void TiledNavMesh::Settle() {
    bool upToDate = false;
    // One update() rebuilds at most one tile, hence the loop. A failure ends it, so that an error
    // cannot keep it spinning.
    while (!upToDate) {
        if (dtStatusFailed(_parts->cache->update(0, _parts->mesh, &upToDate))) {
            return;
        }
    }
}

}  // namespace th
