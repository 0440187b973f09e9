#!/usr/bin/env python3
"""Draws a quick overview of sector layouts to a PNG, to eyeball a change to the generator:
obstacles by kind, roads, locals (owner colour, bases larger), exits white, anomalies orange,
lairs dark red.  python3 content/generator/preview.py out.png 0 1 2 3 4 5"""
import json, os, zlib, struct, sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import geometry as geo
S=20; N=280
COL={'building':(120,110,100),'ruin':(100,90,80),'fence':(60,50,40),'wall':(70,70,70),'pipe':(90,90,110),'wagon':(120,60,40),'wreck':(90,70,60),'trees':(40,90,40),'water':(50,90,160)}
OWN=[(201,166,107),(90,90,90),(79,122,58),(181,119,58),(60,90,140),(140,47,107),(63,163,77),(46,63,86),(230,230,220),(30,30,40)]
def render(sid):
    d=json.load(open(os.path.join(HERE, '..', 'sectors', 'sector_%02d.json' % sid)))
    img=[[(200,190,160)]*N for _ in range(N)]
    def px(p): return int((p[0]+7)*S), int((7-p[1])*S)
    def dot(p,r,c):
        x,y=px(p)
        for i in range(-r,r+1):
            for j in range(-r,r+1):
                if i*i+j*j<=r*r and 0<=x+i<N and 0<=y+j<N: img[y+j][x+i]=c
    for road in d['picture']['roads']:
        pts=road['points']
        for a,b in zip(pts,pts[1:]):
            for t in range(60):
                u=t/59; dot((a[0]+(b[0]-a[0])*u,a[1]+(b[1]-a[1])*u),2,(160,150,120))
    for o in d['obstacles']:
        poly=o['polygon']; c=COL[o['kind']]
        xs=[p[0] for p in poly]; zs=[p[1] for p in poly]
        for x in range(max(0,int((min(xs)+7)*S)), min(N,int((max(xs)+7)*S)+1)):
            for y in range(max(0,int((7-max(zs))*S)), min(N,int((7-min(zs))*S)+1)):
                if geo.point_in_convex(((x+0.5)/S-7, 7-(y+0.5)/S), poly): img[y][x]=c
    for a in d['anomalies']: dot(a['ground'],4,(230,120,20))
    for l in d['lairs']: dot(l['ground'],4,(120,0,0))
    for e in d['exits']: dot(e['ground'],5,(255,255,255))
    for L in d['locals']:
        g=L['IdGpCapture']; c=OWN[g] if g!=999 else (250,250,250)
        dot(L['ground'],6 if L['Base'] else 4,(0,0,0)); dot(L['ground'],5 if L['Base'] else 3,c)
    return img
def save(imgs, path, cols=3):
    rows=(len(imgs)+cols-1)//cols
    W=cols*(N+4); H=rows*(N+4)
    raw=b''
    for y in range(H):
        raw+=b'\0'
        r,yy=divmod(y,N+4)
        for x in range(W):
            c_,xx=divmod(x,N+4)
            k=r*cols+c_
            if k<len(imgs) and xx<N and yy<N: raw+=bytes(imgs[k][yy][xx])
            else: raw+=b'\x20\x20\x20'
    def chunk(t,data): return struct.pack('>I',len(data))+t+data+struct.pack('>I',zlib.crc32(t+data)&0xffffffff)
    png=b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',W,H,8,2,0,0,0))+chunk(b'IDAT',zlib.compress(raw))+chunk(b'IEND',b'')
    open(path,'wb').write(png)
ids=[int(x) for x in sys.argv[2:]]
save([render(i) for i in ids], sys.argv[1])
