"""Small 2D helpers for laying out a sector: convex polygons, distances, a walkability raster."""
import math
from collections import deque

BOUND = 7.0


def box(cx, cz, w, h, angle):
    c, s = math.cos(angle), math.sin(angle)
    pts = []
    for dx, dz in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        pts.append((cx + dx * c - dz * s, cz + dx * s + dz * c))
    return pts


def convex_hull(points):
    pts = sorted(set(points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]  # counter-clockwise


def blob(rng, cx, cz, rx, rz, n=10, jitter=0.2, angle=0.0):
    pts = []
    c, s = math.cos(angle), math.sin(angle)
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 1.0 + rng.uniform(-jitter, jitter)
        x, z = math.cos(a) * rx * r, math.sin(a) * rz * r
        pts.append((cx + x * c - z * s, cz + x * s + z * c))
    return convex_hull(pts)


def point_in_convex(p, poly):
    n = len(poly)
    sign = 0
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        cr = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
        if cr != 0:
            if sign == 0:
                sign = 1 if cr > 0 else -1
            elif (cr > 0) != (sign > 0):
                return False
    return True


def seg_point_dist(p, a, b):
    ax, az = b[0] - a[0], b[1] - a[1]
    L = ax * ax + az * az
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * az) / L))
    qx, qz = a[0] + t * ax, a[1] + t * az
    return math.hypot(p[0] - qx, p[1] - qz)


def segs_intersect(a, b, c, d):
    def orient(p, q, r):
        v = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
        return 0 if abs(v) < 1e-12 else (1 if v > 0 else -1)

    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    return o1 != o2 and o3 != o4


def poly_point_dist(p, poly):
    if point_in_convex(p, poly):
        return 0.0
    return min(seg_point_dist(p, poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly)))


def poly_seg_dist(a, b, poly):
    if point_in_convex(a, poly) or point_in_convex(b, poly):
        return 0.0
    n = len(poly)
    best = float("inf")
    for i in range(n):
        c, d = poly[i], poly[(i + 1) % n]
        if segs_intersect(a, b, c, d):
            return 0.0
        best = min(best, seg_point_dist(c, a, b), seg_point_dist(d, a, b),
                   seg_point_dist(a, c, d), seg_point_dist(b, c, d))
    return best


def poly_poly_dist(p, q):
    best = float("inf")
    for i in range(len(p)):
        best = min(best, poly_seg_dist(p[i], p[(i + 1) % len(p)], q))
        if best == 0:
            return 0.0
    return best


def inside_bounds(poly, margin):
    return all(abs(x) <= BOUND - margin and abs(z) <= BOUND - margin for x, z in poly)


def walk_raster(obstacles, cell=0.1, agent=0.3):
    """Walkable cells after keeping `agent` away from obstacles and the ground's border."""
    n = int(round(2 * BOUND / cell))
    grid = [[True] * n for _ in range(n)]
    for i in range(n):
        x = -BOUND + (i + 0.5) * cell
        for j in range(n):
            z = -BOUND + (j + 0.5) * cell
            if abs(x) > BOUND - agent or abs(z) > BOUND - agent:
                grid[i][j] = False
    for poly in obstacles:
        xs = [p[0] for p in poly]
        zs = [p[1] for p in poly]
        i0 = max(0, int((min(xs) - agent + BOUND) / cell))
        i1 = min(n - 1, int((max(xs) + agent + BOUND) / cell))
        j0 = max(0, int((min(zs) - agent + BOUND) / cell))
        j1 = min(n - 1, int((max(zs) + agent + BOUND) / cell))
        for i in range(i0, i1 + 1):
            x = -BOUND + (i + 0.5) * cell
            for j in range(j0, j1 + 1):
                if grid[i][j]:
                    z = -BOUND + (j + 0.5) * cell
                    if poly_point_dist((x, z), poly) < agent:
                        grid[i][j] = False
    return grid


def reachable(grid, start, targets, cell=0.1):
    n = len(grid)

    def idx(p):
        return (min(n - 1, max(0, int((p[0] + BOUND) / cell))), min(n - 1, max(0, int((p[1] + BOUND) / cell))))

    s = idx(start)
    if not grid[s[0]][s[1]]:
        return [t for t in targets]
    seen = [[False] * n for _ in range(n)]
    seen[s[0]][s[1]] = True
    q = deque([s])
    while q:
        i, j = q.popleft()
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            a, b = i + di, j + dj
            if 0 <= a < n and 0 <= b < n and grid[a][b] and not seen[a][b]:
                seen[a][b] = True
                q.append((a, b))
    missing = []
    for t in targets:
        a, b = idx(t)
        if not seen[a][b]:
            missing.append(t)
    return missing


def pockets(grid):
    """Walkable cells outside the largest connected region, as lists of (i, j)."""
    n = len(grid)
    seen = [[False] * n for _ in range(n)]
    comps = []
    for i in range(n):
        for j in range(n):
            if grid[i][j] and not seen[i][j]:
                seen[i][j] = True
                q = deque([(i, j)])
                comp = []
                while q:
                    a, b = q.popleft()
                    comp.append((a, b))
                    for da, db in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        x, y = a + da, b + db
                        if 0 <= x < n and 0 <= y < n and grid[x][y] and not seen[x][y]:
                            seen[x][y] = True
                            q.append((x, y))
                comps.append(comp)
    comps.sort(key=len, reverse=True)
    return comps[1:]


def cell_centre(c, cell=0.1):
    return (-BOUND + (c[0] + 0.5) * cell, -BOUND + (c[1] + 0.5) * cell)
