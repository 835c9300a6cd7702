print(to_int((to_float(0) + 0.49999999999999994)))
