nines=$(head -c 5000 /dev/zero | tr '\0' '9')
printf "5,%s,20,120,,,'%s…' is not a valid floating point value.\n" "$nines" "$(echo "$nines" | cut -c1-40)"
