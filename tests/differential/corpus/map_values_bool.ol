let g0 = {0: true, 1: false, 2: true}
print(map_values(g0))
