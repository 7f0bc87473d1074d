// The vertex colour; nothing where it is fully transparent.
in vec4 v_color;
layout(location = 0) out vec4 o_color;

void main()
{
    if (v_color.a <= 0.0)
        discard;
    o_color = v_color;
}
