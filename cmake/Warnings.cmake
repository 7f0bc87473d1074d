# Warnings on everywhere; our own code builds clean.
add_compile_options(-Wall -Wextra)
