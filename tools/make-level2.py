#!/usr/bin/env python3
"""Writes assets/scenes/Level2.scene.json from Level1.scene.json: the same base mirrored left to
right (the counter, hire pads and money table inside their prefab copies too), a wide and shallow
hunt field with the giants in the far right corner, a low evening sun and level 2's own prices
and catalogue; the Sunset look comes from the level's place in the build list. Run it again after
changing level 1, from the repository root; it also lists the scene in assets/project.json."""
import json
import os

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
d=json.load(open('assets/scenes/Level1.scene.json'))
prefab_cache={}
def load_prefab(p):
    if p not in prefab_cache: prefab_cache[p]=json.load(open('assets/'+p))
    return prefab_cache[p]
def mpos(p): return [-p[0],p[1],p[2]]
def mrot(r): return [r[0],-r[1],-r[2]]
def mirror_obj(o):
    if 'position' in o: o['position']=mpos(o['position'])
    if 'rotation' in o: o['rotation']=mrot(o['rotation'])
    for c in o.get('children',[]): mirror_obj(c)
# Prefab copies whose insides are laid out left and right: their children are placed mirrored too.
def mirror_prefab_insides(inst):
    pre=load_prefab(inst['prefab'])
    ov=inst.setdefault('overrides',[])
    def walk(o,path,depth):
        for c in o.get('children',[]):
            cp=(path+'/' if path else '')+c['name']
            place={}
            if 'position' in c and abs(c['position'][0])>1e-6: place['position']=mpos(c['position'])
            if 'rotation' in c and (abs(c['rotation'][1])>1e-6 or abs(c['rotation'][2])>1e-6): place['rotation']=mrot(c['rotation'])
            if place:
                place={'object':cp,**place}
                ov.append(place)
            if depth<3 and 'prefab' not in c: walk(c,cp,depth+1)
    walk(pre,'',1)
for o in d['objects']:
    if o['name'] in ('HUD',): continue
    mirror_obj(o)
def find(o,path):
    for n in path.split('/'):
        o=[c for c in (o['children'] if 'children' in o else o['objects']) if c['name']==n][0]
    return o
for name in ('Trade','Workers'):
    mirror_prefab_insides(find(d,name))
mirror_prefab_insides(find(d,'Level/Collector'))

# A wide, shallow hunt field; the giant's ground moves to the far right corner.
lvl=find(d,'Level')
hz=find(d,'Level/HuntZone'); hz['position']=[0,0.01,21]; hz['scale']=[36,0.02,22]
for n in ('HuntBorder','CafeBorder'):
    b=find(d,'Level/'+n); b['scale']=[36,2,0.6]
def zone(name, center, size, spawns):
    z=find(d,'Level/TasteZones/'+name)
    z['position']=[center[0],0.03,center[1]]
    for c in z['children']:
        if c['name'].endswith('Mark'): c['scale']=[size[0],0.02,size[1]]
        elif c['name'].endswith('Upper'): c['position']=[size[0]/2-0.5,-0.03,size[1]/2-0.5]
        elif c['name'].endswith('Bottom'): c['position']=[-(size[0]/2-0.5),-0.03,-(size[1]/2-0.5)]
    sp=[c for c in z['children'] if 'Spawn' in c['name']]
    for c,p in zip(sp,spawns): c['position']=[p[0],0.02,p[1]]
zone('GreenZone',(0,14.5),(26,5),[(-10,-1.5),(10,-1.5),(-4,1.6),(5,1.6)])
zone('BlueZone',(-9,21.5),(16,6),[(-6,-2),(5,2),(-2,2.2)])
zone('YellowZone',(9,21.5),(16,6),[(6,-2),(-5,2),(2,2.2)])
zone('GiantZone',(11,28.5),(12,5),[(-4,0),(4,0),(0,1.6)])
# Scenery of the new field: trees stand in the empty far-left corner, the rock at the edge.
for n,p in (('TreeE',(-12,29)),('TreeF',(-5,30.5)),('TreeC',(-15,17)),('TreeD',(15,17))):
    t=find(d,'Level/'+n); t['position']=[p[0],0,p[1]]
find(d,'Level/GrassPatchB')['position']=[-9,0.35,27.5]
find(d,'Level/Rock')['position']=[-15.5,0.4,24]
# A low evening sun.
find(d,'Sun')['rotation']=[28,40,0]

# Level 2's own prices and catalogue: tastes pay more, later machines cost more; the first
# machine stays within a fresh save's coins so the level can always be started.
ec=find(d,'ExtractorsController')['components'][0]; ec['prices']=[100,450,1200,3000]
tp=find(d,'TasteDataProvider')['components'][0]
for entry,price in zip(tp['tastesData'],[30,50,80,160]): entry['price']=price
zm=find(d,'ZombieManager')['components'][0]
zm['greenZombiesAmount']=7; zm['blueZombiesAmount']=4; zm['yellowZombiesAmount']=3
json.dump(d,open('assets/scenes/Level2.scene.json','w'),indent=2,ensure_ascii=False)
open('assets/scenes/Level2.scene.json','a').write('\n')
pj=json.load(open('assets/project.json'))
if 'scenes/Level2.scene.json' not in pj['scenes']: pj['scenes'].append('scenes/Level2.scene.json')
s=json.dumps(pj,indent=2)
open('assets/project.json','w').write(s)
